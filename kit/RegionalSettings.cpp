/*
 * Applies the installation's date format and currency settings. LoadRegionalSettings writes them
 * into the formats in force and into each language's formats, then installs the field formatter.
 * DateMask, SetEditDateMasks and SetReportCurrencyMasks turn formats into the masks of date edits
 * and report currency fields.
 */
#include "kit/RegionalSettings.h"
#include "kit/FieldFormatting.h"
#include "kit/TTamborelMaskEdit.h"

#include "core/Text.h"
#include "l10n/LanguageManager.h"
#include "l10n/MaskedItems.h"
#include "settings/Settings.h"

#include <QWidget>
#include <algorithm>

namespace tamdesk::kit {

namespace {

// Limits for the per-language copies only: longer texts are cut there, while the formats in force
// keep them whole.
constexpr qsizetype maxDateFormatInLanguage = 15;
constexpr qsizetype maxCurrencyInLanguage = 7;
constexpr int symbolBefore = 0;
constexpr int symbolAfter = 1;
// "1,234.50Fr-": the sign after the number and its symbol, so that the text ends in "-", as a
// typed negative amount does.
constexpr int signAfterAmountAndSymbol = 7;

// The symbol as mask text: quoted when it holds characters that a mask would read as digits,
// separators or sections ("kr." must not add a decimal point).
QString symbolInMask(const QString& symbol)
{
    static const QString special = QStringLiteral("0123456789#.,;\"'");
    if (std::none_of(symbol.begin(), symbol.end(), [](QChar c) { return special.contains(c); }))
        return symbol;
    // A symbol holding a double quote is wrapped in single quotes instead: kr. gives "kr.", and
    // a"b gives 'a"b'.
    const QChar quote = symbol.contains(u'"') ? u'\'' : u'"';
    return quote + symbol + quote;
}

void applyCurrencyPlacement(l10n::FormatSettings& f, bool before)
{
    // Placing the symbol before leaves negCurrFormat as it was.
    f.currencyFormat = before ? symbolBefore : symbolAfter;
    if (!before)
        f.negCurrFormat = signAfterAmountAndSymbol;
}

} // namespace

void LoadRegionalSettings()
{
    const QString dateFormat = settings::read(settings::keys::DateFmt);
    const QString symbol = settings::read(settings::keys::CurrSmbl);
    const QString align = settings::read(settings::keys::CurrAlign);
    // Only "L", in either case, puts the symbol first; an empty or missing setting puts it after.
    const bool before = align.compare(QStringLiteral("L"), Qt::CaseInsensitive) == 0;

    auto& manager = l10n::LanguageManager::instance();
    l10n::FormatSettings& inForce = manager.formats();
    inForce.shortDateFormat = dateFormat;
    inForce.currencyString = symbol;
    applyCurrencyPlacement(inForce, before);
    for (const l10n::Language& entry : manager.languages()) {
        l10n::FormatSettings& f = manager.language(entry.id).formats;
        f.shortDateFormat = db::cutToCharacters(dateFormat, maxDateFormatInLanguage);
        f.currencyString = db::cutToCharacters(symbol, maxCurrencyInLanguage);
        applyCurrencyPlacement(f, before);
    }
    // Runs last, so the formatter is installed after the formats are set.
    InstallFieldFormatter();
}

QString DateMask(const QString& dateFormat)
{
    QString mask = dateFormat;
    for (QChar& c : mask) {
        const QChar u = c.toUpper();
        if (u == u'D' || u == u'M' || u == u'Y')
            c = u'9';
    }
    // Other letters and all separators stay as they are: "yyyy-mm-dd" gives "!9999-99-99;1; ".
    return u'!' + mask + QStringLiteral(";1; ");
}

void SetEditDateMasks(QWidget* form, const QString& dateFormat)
{
    static const QStringList designedDateMasks{QStringLiteral("99/99/9999"), QStringLiteral("9999/99/99"),
                                               QStringLiteral("!99/99/9999"), QStringLiteral("!99/99/9999;1; ")};
    const QString mask = DateMask(dateFormat);
    // Only exact matches are replaced. "DD/MM/YYYY" gives "!99/99/9999;1; ", itself in the list,
    // so a later call finds those edits again. "YYYY-MM-DD" gives a mask outside the list, so
    // later calls leave those edits alone.
    for (TTamborelMaskEdit* edit : form->findChildren<TTamborelMaskEdit*>())
        if (designedDateMasks.contains(edit->EditMask()))
            edit->setEditMask(mask);
}

void SetReportCurrencyMasks(l10n::MaskedItems& report)
{
    const l10n::FormatSettings& f = l10n::formatsInForce();
    report.forEachMask([&](QString& mask) {
        if (!mask.startsWith(u'$'))
            return;
        const QString amount = mask.mid(1);
        // The text after "$" is kept as the amount, and any other currency format leaves the mask
        // unchanged. With "kr." after the amount, "$#,##0.00" gives #,##0.00"kr.".
        if (f.currencyFormat == symbolBefore)
            mask = symbolInMask(f.currencyString) + amount;
        else if (f.currencyFormat == symbolAfter)
            mask = amount + symbolInMask(f.currencyString);
    });
}


} // namespace tamdesk::kit
