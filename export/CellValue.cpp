/*
 * Turns exported cell text into a typed cell: a number with a spreadsheet number format, a date
 * with a date format, or else text. read trims the text, leaves anything starting with "=" as
 * text, and tries readNumber before readDate. readNumber peels off signs and the currency symbol,
 * checks the digits against the locale's separators, and numberFormat rebuilds a format that
 * prints the number the same way. The constructor turns the short date format into a regular
 * expression and a format once, and readDate reuses both.
 */
#include "export/CellValue.h"

#include "l10n/Formatter.h"

#include <QRegularExpression>

namespace tamdesk::exporting {

namespace {

bool isBlank(QChar c)
{
    // Plain space, no-break space (U+00A0) and narrow no-break space (U+202F) all count as blanks.
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// A number's parts as printed: sign, currency symbol and where it stood, digits and decimals.
struct PrintedNumber {
    bool negative = false;
    bool parentheses = false;
    QString symbolBefore; // the symbol with the blank that separated it, as printed
    QString symbolAfter;
    QString integerDigits;
    QString fractionDigits;
    bool grouped = false;
};

// Only one symbol is taken: once either side holds one, later calls return false. The blanks
// between symbol and digits are kept as plain spaces, so "$ 12" gives symbolBefore "$ ".
bool takeSymbol(QString& s, const QString& symbol, PrintedNumber& n)
{
    if (symbol.isEmpty())
        return false;
    if (n.symbolBefore.isEmpty() && n.symbolAfter.isEmpty() && s.startsWith(symbol)) {
        s.remove(0, symbol.size());
        n.symbolBefore = symbol;
        while (!s.isEmpty() && isBlank(s.front())) {
            n.symbolBefore += u' ';
            s.remove(0, 1);
        }
        return true;
    }
    if (n.symbolBefore.isEmpty() && n.symbolAfter.isEmpty() && s.endsWith(symbol)) {
        s.chop(symbol.size());
        n.symbolAfter = symbol;
        while (!s.isEmpty() && isBlank(s.back())) {
            n.symbolAfter.prepend(u' ');
            s.chop(1);
        }
        return true;
    }
    return false;
}

// Only one sign is taken. Parentheses need a character inside them; "(12)" becomes "12" and marks
// the format for parentheses.
bool takeSign(QString& s, PrintedNumber& n)
{
    if (n.negative)
        return false;
    if (s.size() > 2 && s.front() == u'(' && s.back() == u')') {
        n.negative = n.parentheses = true;
        s = s.mid(1, s.size() - 2).trimmed();
        return true;
    }
    if (s.size() > 1 && s.front() == u'-') {
        n.negative = true;
        s = s.mid(1).trimmed();
        return true;
    }
    if (s.size() > 1 && s.back() == u'-') {
        n.negative = true;
        s.chop(1);
        s = s.trimmed();
        return true;
    }
    return false;
}

bool readDigits(const QString& s, const l10n::FormatSettings& formats, PrintedNumber& n)
{
    const QChar decimal = formats.decimalSeparator;
    // Only the first decimal separator splits the text; a second one falls in the fraction and
    // fails the digit check.
    const int point = s.indexOf(decimal);
    const QString whole = point < 0 ? s : s.left(point);
    n.fractionDigits = point < 0 ? QString() : s.mid(point + 1);
    // A bare separator with no digits on one side, as in ".5" or "12.", is not a number.
    if (whole.isEmpty() || (point >= 0 && n.fractionDigits.isEmpty()))
        return false;
    for (QChar c : n.fractionDigits)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    // Digits in groups of three after the first, separated by the thousands separator (any blank
    // when the separator is a blank), or no separator at all.
    const bool blankSeparator = isBlank(formats.thousandSeparator);
    int sinceSeparator = 0;
    bool separatorSeen = false;
    for (int i = 0; i < whole.size(); ++i) {
        const QChar c = whole.at(i);
        if (c.isDigit() && c.unicode() <= 127) {
            n.integerDigits += c;
            ++sinceSeparator;
            continue;
        }
        const bool separator = blankSeparator ? isBlank(c) : c == formats.thousandSeparator;
        // A separator must follow digits, the first group holds at most three digits and every
        // later group exactly three: "1,234,567" passes, "12,34" fails at the end check, and
        // "1234,567" fails at its separator.
        if (!separator || sinceSeparator == 0 || (separatorSeen && sinceSeparator != 3)
            || (!separatorSeen && sinceSeparator > 3))
            return false;
        separatorSeen = true;
        sinceSeparator = 0;
    }
    if (separatorSeen && sinceSeparator != 3)
        return false;
    n.grouped = separatorSeen;
    return !n.integerDigits.isEmpty();
}

QString quoted(const QString& literal)
{
    return literal.isEmpty() ? QString() : QStringLiteral("\"") + literal + QStringLiteral("\"");
}

QString numberFormat(const PrintedNumber& n)
{
    // The decimals become as many zeros as were printed: "1,234.50" gives "#,##0.00".
    QString digits = n.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!n.fractionDigits.isEmpty())
        digits += u'.' + QString(n.fractionDigits.size(), u'0');
    // Symbols are quoted as literals together with their blanks, so "$ 12" gives the format "\"$
    // \"0".
    const QString positive = quoted(n.symbolBefore) + digits + quoted(n.symbolAfter);
    if (n.parentheses)
        return positive + QStringLiteral(";(") + positive + u')';
    return positive;
}

} // namespace

std::optional<CellValue> CellReader::readNumber(const QString& text) const
{
    const l10n::FormatSettings& formats = formats_;
    PrintedNumber n;
    QString s = text;
    // Loops until neither a sign nor a symbol comes off: "$-12" loses "$" and then "-"; "(12 $)"
    // loses the parentheses and then " $".
    while (takeSign(s, n) || takeSymbol(s, formats.currencyString, n)) {
    }
    if (!readDigits(s, formats, n))
        return std::nullopt;
    // A code such as 00123 keeps its zeros: it is not a number.
    if (n.integerDigits.size() > 1 && n.integerDigits.front() == u'0')
        return std::nullopt;
    QString plain = n.integerDigits;
    if (!n.fractionDigits.isEmpty())
        plain += u'.' + n.fractionDigits;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    CellValue cell;
    cell.kind = CellValue::Kind::Number;
    cell.number = n.negative ? -value : value;
    cell.format = numberFormat(n);
    return cell;
}

CellReader::CellReader(l10n::FormatSettings formats) : formats_(std::move(formats))
{
    // The short date format's own shape only (day, month and year as digits): "DD/MM/YYYY".
    QString pattern;
    const QString& format = formats_.shortDateFormat;
    // Walks the format in runs of the same letter, ignoring case: "DD/MM/YYYY" gives DD, /, MM, /,
    // YYYY.
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i).toUpper();
        int run = 1;
        while (i + run < format.size() && format.at(i + run).toUpper() == c)
            ++run;
        if (c == u'D' || c == u'M') {
            // Returning here leaves datePattern_ without a pattern, so readDate declines every
            // text.
            if (run > 2)
                return; // names of days or months: not read back
            // A day or month accepts one or two digits, whatever its run's length.
            pattern += QStringLiteral("\\d{1,2}");
            dateFormat_ += QString(run, c.toLower());
        } else if (c == u'Y') {
            // A year of more than two letters needs four digits, otherwise two, and the format
            // follows suit.
            pattern += QStringLiteral("\\d{%1}").arg(run > 2 ? 4 : 2);
            dateFormat_ += QString(run > 2 ? 4 : 2, u'y');
        } else {
            // A lone "/" stands for the locale's date separator; other literals are kept as they
            // are and escaped in both the pattern and the format.
            const QString literal = format.mid(i, run) == QStringLiteral("/") ? QString(formats_.dateSeparator)
                                                                                : format.mid(i, run);
            pattern += QRegularExpression::escape(literal);
            dateFormat_ += QStringLiteral("\\") + literal;
        }
        i += run;
    }
    if (!pattern.isEmpty())
        datePattern_ = QRegularExpression(QStringLiteral("^") + pattern + u'$');
}

std::optional<CellValue> CellReader::readDate(const QString& text) const
{
    // The expression checks only the shape; parseDate decides whether it is a date, and a failure
    // leaves the text to be kept as text.
    if (datePattern_.pattern().isEmpty() || !datePattern_.match(text).hasMatch())
        return std::nullopt;
    const auto date = l10n::Formatter(formats_).parseDate(text);
    if (!date)
        return std::nullopt;
    CellValue cell;
    cell.kind = CellValue::Kind::Date;
    cell.date = *date;
    cell.format = dateFormat_;
    return cell;
}

CellValue CellReader::read(const QString& text) const
{
    const QString trimmed = text.trimmed();
    // Blank text gives a default cell.
    if (trimmed.isEmpty())
        return {};
    if (!trimmed.startsWith(u'=')) {
        if (auto number = readNumber(trimmed))
            return *number;
        if (auto date = readDate(trimmed))
            return *date;
    }
    CellValue cell;
    cell.kind = CellValue::Kind::Text;
    // The text cell keeps the original, untrimmed text.
    cell.text = text;
    return cell;
}

} // namespace tamdesk::exporting
