/*
 * Builds the two shipped language entries, Canadian English and Canadian French. Each starts from
 * the same shared formats and then fills in its own day and month names, message-box button
 * captions and titles. The caption and title arrays are filled by position, so their order must
 * match MsgButton and MsgTitle. The Cancel caption comes from the shared Text pair, so the dialogs
 * of every layer show the same word.
 */
#include "l10n/Language.h"

#include "l10n/StandardCaptions.h"

namespace tamdesk::l10n {

namespace {

// The formats both languages share; only the names differ.
FormatSettings commonFormats()
{
    // The currency codes 0 and 0 are the placement and negative format that the currency tests
    // show as "$1,234.50" and "($1,234.50)".
    FormatSettings f;
    f.currencyString = QStringLiteral("$");
    f.currencyDecimals = 2;
    f.currencyFormat = 0;
    f.negCurrFormat = 0;
    f.decimalSeparator = u'.';
    f.thousandSeparator = u',';
    f.dateSeparator = u'/';
    f.timeSeparator = u':';
    // Written in upper case; Formatter reads the letters in either case, so this gives 05/01/2004.
    f.shortDateFormat = QStringLiteral("DD/MM/YYYY");
    f.longDateFormat = QStringLiteral("DDDD D MMMM YYYY");
    f.shortTimeFormat = QStringLiteral("HH:NN");
    f.longTimeFormat = QStringLiteral("HH:NN:SS");
    f.timeAMString = QStringLiteral("AM");
    f.timePMString = QStringLiteral("PM");
    return f;
}

// Takes the braced list by array reference so N is deduced from it. A list of the wrong length
// gives an array type that cannot be assigned to the target field, so the mistake fails to compile
// instead of leaving empty entries.
template <size_t N>
std::array<QString, N> names(const char* const (&utf8)[N])
{
    std::array<QString, N> out;
    for (size_t i = 0; i < N; ++i)
        out[i] = QString::fromUtf8(utf8[i]);
    return out;
}

} // namespace

Language canadianEnglish()
{
    Language l;
    l.id = English;
    l.name = QStringLiteral("Canadian English");
    l.helpFile = QStringLiteral("help.hlp");
    // Copied before the names are set, so each language overrides only its names and keeps the
    // shared separators and date formats.
    l.formats = commonFormats();
    l.formats.longDayNames = names({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"});
    l.formats.shortDayNames = names({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    l.formats.longMonthNames = names({"January", "February", "March", "April", "May", "June", "July",
                                      "August", "September", "October", "November", "December"});
    l.formats.shortMonthNames = names({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
                                       "Oct", "Nov", "Dec"});
    // The order follows MsgButton because caption() indexes by the enum's value; Cancel must stay
    // at index 3.
    l.buttonCaptions = names({"Yes", "No", "OK", cancelCaption.en, "Abort", "Retry", "Ignore", "All", "Help"});
    l.titles = names({"Warning", "Error", "Information", "Confirmation"});
    return l;
}

Language canadianFrench()
{
    Language l;
    l.id = French;
    l.name = QString::fromUtf8("Canadien Français");
    l.helpFile = QStringLiteral("helpfr.hlp");
    l.formats = commonFormats();
    l.formats.longDayNames = names({"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"});
    l.formats.shortDayNames = names({"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"});
    l.formats.longMonthNames = names({"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet",
                                      "Août", "Septembre", "Octobre", "Novembre", "Décembre"});
    l.formats.shortMonthNames = names({"Jan", "Fév", "Mar", "Avr", "Mai", "Jun", "Jul", "Aoû", "Sep",
                                       "Oct", "Nov", "Déc"});
    // Same positions as the English list, so one MsgButton value gives the matching caption in
    // either language.
    l.buttonCaptions = names({"Oui", "Non", "OK", cancelCaption.fr, "Abandonner", "Réessayer", "Ignorer", "Tous", "Aide"});
    l.titles = names({"Attention", "Erreur", "Information", "Confirmation"});
    return l;
}

} // namespace tamdesk::l10n
