/*
 * Rules behind the designer's dialogs and its save. Each check returns a value, and the caller
 * turns it into a message with the matching message function, so checking and wording stay apart.
 */
#include "TemplateRules.h"

#include "l10n/Text.h"

#include <QRegularExpression>

#include <array>

namespace tamdesk::gl {

namespace {

// Account numbers are Integer fields.
constexpr std::int64_t HighestAccount = 2147483647;

constexpr std::array<l10n::Text, 14> FieldTypes = {{
    {"01 Budget current month", "01 Budget, mois courant"},
    {"02 Budget YTD", "02 Budget, année à date"},
    {"03 Current month", "03 Mois courant"},
    {"04 Year to Date", "04 Année à date"},
    {"05 Last year MTD", "05 Année dernière,  mois à date"},
    {"06 Last Year YTD", "06 Année dernière, année à date"},
    {"07 Total Budget current month", "07 Budget total,  mois courant"},
    {"08 Total Budget YTD", "08 Budget total,  année à date"},
    {"09 Total Current month", "09 Total, mois courant"},
    {"10 Total Year to Date", "10 Total, année à date"},
    {"11 Total Last year MTD", "11 Tot., année dern., mois à date"},
    {"12 Total Last Year YTD", "12 Tot., année dern., année à date"},
    {"13 Presentation date", "13 Date de présentation"},
    {"14 Period", "14 Période"},
}};

QStringList accountLines(const QString& lines)
{
    QString unified = lines;
    // A CR LF pair is replaced before any lone CR, so a Windows line end counts as one break, not
    // two, and the reported line numbers match what the user sees.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return unified.split(u'\n');
}

} // namespace

QStringList fieldTypeTexts()
{
    QStringList texts;
    // English texts take indices 0 to 13 and French 14 to 27, so a type's two texts are 14 apart
    // and both begin with its two-digit number.
    for (const l10n::Text& type : FieldTypes)
        texts << QString::fromUtf8(type.en);
    for (const l10n::Text& type : FieldTypes)
        texts << QString::fromUtf8(type.fr);
    return texts;
}

std::optional<NameRefusal> nameRefusal(const QString& trimmedName, bool takenByAnother)
{
    // An empty name is refused before the taken flag is looked at.
    if (trimmedName.isEmpty())
        return NameRefusal::Empty;
    if (takenByAnother)
        return NameRefusal::Taken;
    return std::nullopt;
}

QString nameMessage(NameRefusal refusal)
{
    if (refusal == NameRefusal::Empty)
        return l10n::text("Name of report cannot be empty.", "Vous devez donner un nom au rapport.");
    return l10n::text("Report already exists. ", "Le rapport existe déjà.");
}

std::optional<int> totalLevelFrom(const QString& typed)
{
    // Exactly one character from '0' to '9': "7" gives 7, while an empty text, "07" and "a" give
    // nothing.
    if (typed.size() != 1 || typed[0] < u'0' || typed[0] > u'9')
        return std::nullopt;
    return typed[0].unicode() - u'0';
}

QString totalLevelMessage()
{
    return l10n::text("The total level is one digit from 0 to 9.", "Le niveau de total est un chiffre de 0 à 9.");
}

std::optional<int> badAccountLine(const QString& lines)
{
    // Ten digits at most, so toLongLong cannot overflow before the range check.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,10}$"));
    const QStringList all = accountLines(lines);
    for (int i = 0; i < all.size(); ++i) {
        const QString line = all[i].trimmed();
        if (line.isEmpty())
            continue;
        // A line that is not all digits gets 0 and fails the check below, as "0" does;
        // "3000000000" matches the pattern but is above HighestAccount. The index counts blank
        // lines too, so line numbers match the memo.
        const std::int64_t value = number.match(line).hasMatch() ? line.toLongLong() : 0;
        if (value < 1 || value > HighestAccount)
            return i + 1;
    }
    return std::nullopt;
}

QString accountLineMessage(int line)
{
    return l10n::text("Line %1 of the accounts is not an account number.",
                      "La ligne %1 des comptes n'est pas un numéro de compte.")
        .arg(line);
}

QString withAccountAdded(const QString& lines, std::int64_t account)
{
    QString list = lines;
    // A newline is added only when the list has text that does not already end in one: "5" becomes
    // "5", newline, "12", and an empty list becomes "12".
    if (!list.isEmpty() && !list.endsWith(u'\n'))
        list += u'\n';
    return list + QString::number(account);
}

} // namespace tamdesk::gl
