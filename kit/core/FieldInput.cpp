#include "kit/core/FieldInput.h"
#include "kit/core/WholeNumber.h"

#include "core/DateTime.h"
#include "core/Money.h"
#include "l10n/Formatter.h"
#include "l10n/LanguageManager.h"
#include "l10n/MaskDecimals.h"
#include "l10n/Text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace tamdesk::kitcore {

namespace {

FieldInput refused(const QString& message) { return {db::Value(), message}; }

// The typed number as digits with a point: the decimal separator in force (or a point, unless the
// point groups digits) before the decimals, and the group separator in force between groups of three
// digits of the whole part, as amounts are shown (a blank separator matches any blank). A group
// separator anywhere else makes the text no number.
QString plainNumber(const QString& trimmed)
{
    const l10n::FormatSettings& formats = l10n::formatsInForce();
    const QChar group = formats.thousandSeparator;
    const auto isGroup = [&](QChar c) { return group.isSpace() ? c.isSpace() : c == group; };
    qsizetype point = trimmed.indexOf(formats.decimalSeparator);
    if (point < 0 && group != u'.')
        point = trimmed.indexOf(u'.');
    QString whole = point < 0 ? trimmed : trimmed.left(point);
    const QString decimals = point < 0 ? QString() : u'.' + trimmed.mid(point + 1);
    // A sign before the digits, or a minus after a whole number, stays where it is.
    const qsizetype from = whole.startsWith(u'-') || whole.startsWith(u'+') ? 1 : 0;
    const qsizetype to = whole.endsWith(u'-') && from == 0 ? whole.size() - 1 : whole.size();
    QString digits = whole.mid(from, to - from);
    if (std::any_of(digits.begin(), digits.end(), isGroup)) {
        static const QRegularExpression groups(QStringLiteral("^[0-9]{1,3}(\x1f[0-9]{3})+$"));
        for (QChar& c : digits)
            if (isGroup(c))
                c = QChar(0x1f);
        if (groups.match(digits).hasMatch())
            digits.remove(QChar(0x1f));
        whole = whole.left(from) + digits + whole.mid(to);
    }
    return whole + decimals;
}

FieldInput wholeNumberInput(db::FieldType type, const QString& trimmed)
{
    const bool small = type == db::FieldType::Smallint;
    const qlonglong low = small ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
    const qlonglong high = small ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
    bool beyond = false;
    const auto value = kitcore::wholeNumber(trimmed, {low, high}, &beyond);
    if (!value && !beyond)
        return refused(l10n::text("'%1' is not a valid whole number.", "« %1 » n'est pas un nombre entier valide.")
                           .arg(trimmed));
    if (!value)
        return refused(l10n::text("'%1' is outside the values this field can hold (%2 to %3).",
                                  "« %1 » est hors des valeurs permises pour ce champ (%2 à %3).")
                           .arg(trimmed)
                           .arg(low)
                           .arg(high));
    return {db::Value(*value), {}};
}

// The decimals of a plain number that change its value (trailing zeros do not).
int significantDecimals(const QString& plain)
{
    const qsizetype point = plain.indexOf(u'.');
    if (point < 0)
        return 0;
    qsizetype last = plain.size() - 1;
    while (last > point && plain[last] == u'0')
        --last;
    return int(last - point);
}

// The digits of a plain number from its first to its last that is not zero: 0.00120 has two.
int significantDigits(const QString& plain)
{
    QString digits;
    for (QChar c : plain)
        if (c.isDigit())
            digits += c;
    const qsizetype first = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    if (first < 0)
        return 0;
    qsizetype last = digits.size() - 1;
    while (digits[last] == u'0')
        --last;
    return int(last - first + 1);
}

// What a double holds exactly: a number of more digits would be stored as another number.
constexpr int DoubleDigits = 15;

// A number with more decimals than its field shows is refused: the field would hold a value other
// than the one on the screen (and the one billed on a line). `plain` is the number as digits with a
// point; no refusal without a number's mask.
std::optional<FieldInput> beyondShownDecimals(const QString& trimmed, const QString& plain, const QString& mask)
{
    const auto shown = l10n::maskDecimals(mask);
    if (!shown || significantDecimals(plain) <= *shown)
        return std::nullopt;
    return refused(*shown == 0 ? l10n::text("'%1' is not a whole number: this field holds no decimals.",
                                               "« %1 » n'est pas un nombre entier : ce champ ne prend pas de décimales.")
                                        .arg(trimmed)
                                  : l10n::text("'%1' has too many decimals: this field holds %2.",
                                               "« %1 » a trop de décimales : ce champ en prend %2.")
                                        .arg(trimmed)
                                        .arg(*shown));
}

FieldInput floatNumber(const QString& trimmed, const QString& mask)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString text = plainNumber(trimmed);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!number.match(text).hasMatch() || !ok)
        return refused(l10n::text("'%1' is not a valid number.", "« %1 » n'est pas un nombre valide.").arg(trimmed));
    if (auto refusal = beyondShownDecimals(trimmed, text, mask))
        return *refusal;
    if (significantDigits(text) > DoubleDigits)
        return refused(l10n::text("'%1' has more digits than this field can hold (%2).",
                                  "« %1 » a plus de chiffres que ce champ ne peut en garder (%2).")
                           .arg(trimmed)
                           .arg(DoubleDigits));
    return {db::Value(value), {}};
}

// An amount typed with more decimals than its field shows is refused as a number's are: rounded to
// cents it would be another amount than the one typed (0.00120 typed after a 0.00 is no payment
// of 0.00). Without a mask it is rounded to cents as the field holds it.
FieldInput amount(const QString& trimmed, const QString& mask)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    QString text = plainNumber(trimmed);
    if (text.endsWith(u'-') && !text.startsWith(u'-') && !text.startsWith(u'+')) {
        text.chop(1);
        text = u'-' + text.trimmed();
    }
    const auto notAnAmount = [&] {
        return refused(l10n::text("'%1' is not a valid amount.", "« %1 » n'est pas un montant valide.").arg(trimmed));
    };
    if (!number.match(text).hasMatch())
        return notAnAmount();
    if (auto refusal = beyondShownDecimals(trimmed, text, mask))
        return *refusal;
    const int point = int(text.indexOf(u'.'));
    const bool exact = point < 0 || text.size() - point - 1 <= db::Money::decimals;
    try {
        // More decimals than an amount keeps: the field rounds the number to its cents.
        if (!exact)
            return {db::Value(text.toDouble()), {}};
        return {db::Value(db::Money::fromText(text.toStdString())), {}};
    } catch (const std::exception&) {
        return notAnAmount();
    }
}

FieldInput date(const QString& trimmed, const QString& dateFormat)
{
    l10n::FormatSettings formats = l10n::Formatter().formats();
    if (!dateFormat.isEmpty())
        formats.shortDateFormat = dateFormat;
    const auto parsed = l10n::Formatter(formats).parseDate(trimmed);
    if (!parsed)
        return refused(l10n::text("'%1' is not a valid date.", "« %1 » n'est pas une date valide.").arg(trimmed));
    return {db::Value(db::Date::fromQDate(*parsed)), {}};
}

// Either of the two texts of "yes;no", in either case.
FieldInput logical(const QString& trimmed, const QString& texts)
{
    const QStringList yesNo = texts.split(QLatin1Char(';'));
    for (int i = 0; i < 2; ++i)
        if (trimmed.compare(yesNo[i].trimmed(), Qt::CaseInsensitive) == 0)
            return {db::Value(i == 0), {}};
    return refused(l10n::text("'%1' is neither %2 nor %3.", "« %1 » n'est ni %2 ni %3.").arg(trimmed, yesNo[0], yesNo[1]));
}

// An end of a range as the user writes a number: the decimal separator in force, no needless zero.
QString rangeEnd(double end)
{
    return QString::number(end, 'g', DoubleDigits).replace(u'.', l10n::formatsInForce().decimalSeparator);
}

// A number the field's type holds, refused when it lies outside the field's own range.
FieldInput withinRange(FieldInput input, const QString& trimmed, const std::optional<db::NumberRange>& range)
{
    if (!input.accepted() || input.value.isNull() || !range)
        return input;
    const double number = input.value.toDouble();
    if (number >= range->low && number <= range->high)
        return input;
    return refused(l10n::text("'%1' is outside the values this field can hold (%2 to %3).",
                              "« %1 » est hors des valeurs permises pour ce champ (%2 à %3).")
                       .arg(trimmed, rangeEnd(range->low), rangeEnd(range->high)));
}

} // namespace

FieldInput ParseFieldText(db::FieldType type, const QString& typed, const QString& format,
                          const std::optional<db::NumberRange>& range)
{
    const QString trimmed = typed.trimmed();
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Smallint:
    case db::FieldType::AutoInc:
        return trimmed.isEmpty() ? FieldInput{} : withinRange(wholeNumberInput(type, trimmed), trimmed, range);
    case db::FieldType::Float:
        return trimmed.isEmpty() ? FieldInput{} : withinRange(floatNumber(trimmed, format), trimmed, range);
    case db::FieldType::Money:
        return trimmed.isEmpty() ? FieldInput{} : withinRange(amount(trimmed, format), trimmed, range);
    case db::FieldType::Date:
        // A date edit's mask left blank shows only its separators: no date was typed.
        if (std::none_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            return {};
        return date(trimmed, format);
    case db::FieldType::Logical:
        if (format.count(QLatin1Char(';')) == 1)
            return trimmed.isEmpty() ? FieldInput{} : logical(trimmed, format);
        [[fallthrough]];
    default: return {typed.isEmpty() ? db::Value() : db::Value(typed.toStdString()), {}};
    }
}

} // namespace tamdesk::kitcore
