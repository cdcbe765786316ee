/*
 * Writes dates, times, floats and money amounts with the names, separators and formats of one
 * FormatSettings, and reads short dates back. Date and time formats are expanded run by run by
 * DateTimeWriter, which recurses once into the named formats for composite tokens. Numeric masks
 * are split into positive, negative and zero sections; each number is first turned into a Decimal,
 * rounded to the decimals of the section it will use, then laid out by NumberSection over the
 * section's placeholders. Currency amounts go through a fixed grouped mask and are then placed
 * around the symbol by a numbered pattern. maskDecimals and roundedToMaskDecimals reuse the same
 * section analysis so that stored values can match what is shown.
 */
#include "l10n/Formatter.h"
#include "l10n/MaskDecimals.h"
#include "l10n/Decimal.h"
#include "l10n/LanguageManager.h"

#include "core/Money.h"

#include <QStringList>
#include <algorithm>

namespace tamdesk::l10n {

using detail::Decimal;

namespace {

// Length of the run of `c` (either case) starting at i.
qsizetype runLength(const QString& f, qsizetype i, QChar c)
{
    qsizetype n = 0;
    // c is passed in lower case, so comparing the lowered character makes the run
    // case-insensitive.
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

bool startsWithCI(const QString& f, qsizetype i, QStringView token)
{
    // mid clips at the end of the format, so a token cut short there does not match.
    return QStringView(f).mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

// True when the format shows hours on a 12-hour clock (it holds am/pm, a/p or ampm outside quotes).
bool usesTwelveHours(const QString& f)
{
    // quote holds the opening quote character while inside a literal, so an "am/pm" in quotes does
    // not switch the clock.
    QChar quote;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (startsWithCI(f, i, u"am/pm") || startsWithCI(f, i, u"a/p") || startsWithCI(f, i, u"ampm")) {
            return true;
        }
    }
    return false;
}

QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

// Expands a date and time format one run of letters at a time; depth lets the composite tokens
// (five or more d, t, tt, c) expand a named format only at the top level, which stops any
// recursion through those formats.
class DateTimeWriter {
public:
    // The date and the time are kept apart: nothing here needs a time zone.
    DateTimeWriter(const FormatSettings& fs, QDate date, QTime time) : fs_(fs), d_(date), t_(time) {}

    QString write(const QString& f, int depth = 0)
    {
        QString out;
        const bool twelve = usesTwelveHours(f);
        bool afterHour = false;
        const QDate d = d_;
        const QTime t = t_;
        // i moves on by n, the length of the token just written.
        for (qsizetype i = 0; i < f.size();) {
            const QChar c = f[i];
            const QChar lc = c.toLower();
            if (c == u'"' || c == u'\'') {
                // An unterminated quote takes the rest of the format as literal text.
                const qsizetype end = f.indexOf(c, i + 1);
                out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
                i = end < 0 ? f.size() : end + 1;
                continue;
            }
            qsizetype n = 1;
            bool hour = false;
            if (lc == u'd') {
                n = runLength(f, i, u'd');
                if (n == 1)
                    out += QString::number(d.day());
                else if (n == 2)
                    out += twoDigits(d.day());
                else if (n == 3)
                    out += fs_.shortDayNames[d.dayOfWeek() % 7];
                else if (n == 4)
                    out += fs_.longDayNames[d.dayOfWeek() % 7];
                else if (depth == 0)
                    out += write(n == 5 ? fs_.shortDateFormat : fs_.longDateFormat, depth + 1);
            } else if (lc == u'm') {
                n = runLength(f, i, u'm');
                // After an hour, "hh:mm" shows the minutes rather than the month.
                if (afterHour)
                    out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
                else if (n == 1)
                    out += QString::number(d.month());
                else if (n == 2)
                    out += twoDigits(d.month());
                else if (n == 3)
                    out += fs_.shortMonthNames[d.month() - 1];
                else
                    out += fs_.longMonthNames[d.month() - 1];
            } else if (lc == u'y') {
                n = runLength(f, i, u'y');
                // One or two y give the last two digits (2026 gives "26"); three or more pad to
                // four.
                out += n <= 2 ? twoDigits(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
            } else if (lc == u'h') {
                n = runLength(f, i, u'h');
                int h = t.hour();
                if (twelve)
                    h = h % 12 == 0 ? 12 : h % 12;
                out += n == 1 ? QString::number(h) : twoDigits(h);
                hour = true;
            } else if (lc == u'n') {
                n = runLength(f, i, u'n');
                out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            } else if (lc == u's') {
                n = runLength(f, i, u's');
                out += n == 1 ? QString::number(t.second()) : twoDigits(t.second());
            } else if (lc == u'z') {
                n = runLength(f, i, u'z');
                // Fewer than three z give the milliseconds unpadded (5 gives "5"), three or more
                // give "005".
                out += n >= 3 ? QString::number(t.msec()).rightJustified(3, u'0') : QString::number(t.msec());
            } else if (lc == u't') {
                n = runLength(f, i, u't');
                if (depth == 0)
                    out += write(n == 1 ? fs_.shortTimeFormat : fs_.longTimeFormat, depth + 1);
            } else if (lc == u'c') {
                if (depth == 0) {
                    out += write(fs_.shortDateFormat, depth + 1);
                    // Midnight counts as no time, so c then shows the date alone.
                    if (t != QTime(0, 0))
                        out += u' ' + write(fs_.longTimeFormat, depth + 1);
                }
            } else if (startsWithCI(f, i, u"am/pm")) {
                n = 5;
                // Copies the half of the token the format wrote, so "AM/PM" at 14:00 gives "PM"
                // and "am/pm" gives "pm".
                const QString token = f.mid(t.hour() < 12 ? i : i + 3, 2);
                out += token;
            } else if (startsWithCI(f, i, u"a/p")) {
                n = 3;
                // "a/p" writes the a or the p exactly as cased in the format.
                out += f[t.hour() < 12 ? i : i + 2];
            } else if (startsWithCI(f, i, u"ampm")) {
                n = 4;
                out += t.hour() < 12 ? fs_.timeAMString : fs_.timePMString;
            } else if (c == u'/') {
                out += fs_.dateSeparator;
            } else if (c == u':') {
                out += fs_.timeSeparator;
            } else {
                out += c;
            }
            // "m" right after an hour means minutes; a literal or other field in between keeps it so
            // only across separators and blanks.
            if (hour)
                afterHour = true;
            else if (lc == u'm' || lc.isLetter())
                afterHour = false;
            i += n;
        }
        return out;
    }

private:
    const FormatSettings& fs_;
    QDate d_;
    QTime t_;
};

// The time is passed apart from the date, so no time zone is ever looked up.
QString writeDateTime(const FormatSettings& formats, const QString& format, QDate date, QTime time)
{
    // No date (a null field) shows nothing rather than day and month names of nothing.
    if (!date.isValid())
        return {};
    return DateTimeWriter(formats, date, time).write(format);
}

// One section of a numeric mask, analysed.
struct NumberSection {
    QString text;
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;
    int maxDecimals = 0;
    int minDecimals = 0;
    bool grouping = false;

    // Counts integer placeholders and fraction places; minIntegerDigits counts the integer
    // placeholders from the first '0' on, so "#,#00" has 3 placeholders and 2 required digits, and
    // "0.#0" requires 2 decimals because minDecimals follows the last '0'.
    explicit NumberSection(const QString& s) : text(s)
    {
        QChar quote;
        bool afterPoint = false;
        bool seenZero = false;
        for (QChar c : s) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'.') {
                afterPoint = true;
            } else if (c == u',' && !afterPoint) {
                grouping = true;
            } else if (c == u'0' || c == u'#') {
                if (afterPoint) {
                    ++maxDecimals;
                    if (c == u'0')
                        minDecimals = maxDecimals;
                } else {
                    ++integerPlaceholders;
                    seenZero = seenZero || c == u'0';
                    if (seenZero)
                        ++minIntegerDigits;
                }
            }
        }
    }

    // Writes an already rounded, unsigned value.
    QString write(const Decimal& v, const FormatSettings& fs) const
    {
        // A zero integer part becomes no digits, so "#.##" writes 0.5 as ".5"; required digits are
        // added back as zeros.
        QString digits = v.integer == u"0" ? QString() : v.integer;
        if (digits.size() < minIntegerDigits)
            digits = digits.rightJustified(minIntegerDigits, u'0');
        // Optional zeros are trimmed down to the required count and then padded up to it: with
        // "0.0#", 1.50 writes "5" and 1.00 writes "0".
        const QString fraction = v.trimmedFraction(minDecimals).leftJustified(minDecimals, u'0');

        QString out;
        qsizetype nextDigit = 0;
        int placeholder = 0;
        qsizetype fractionDigit = 0;
        bool afterPoint = false;
        const auto emitDigit = [&](qsizetype index) {
            out += digits[index];
            // A separator follows a digit when a positive multiple of three digits remains after
            // it: "1234567" gives "1,234,567".
            const qsizetype remaining = digits.size() - 1 - index;
            if (grouping && remaining > 0 && remaining % 3 == 0)
                out += fs.thousandSeparator;
        };
        QChar quote;
        for (QChar c : text) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    out += c;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
            } else if ((c == u'0' || c == u'#') && !afterPoint) {
                // Digits line up at the right of the placeholders; the first placeholder also
                // takes every digit beyond their count.
                const qsizetype skipped = integerPlaceholders - digits.size();
                if (placeholder == 0)
                    while (nextDigit < digits.size() - integerPlaceholders)
                        emitDigit(nextDigit++);
                if (placeholder >= skipped)
                    emitDigit(nextDigit++);
                ++placeholder;
            } else if ((c == u'0' || c == u'#') && afterPoint) {
                if (fractionDigit < fraction.size())
                    out += fraction[fractionDigit++];
            } else if (c == u'.') {
                afterPoint = true;
                // The decimal separator appears only when fraction digits follow, so "0.##" writes
                // 3 as "3".
                if (!fraction.isEmpty())
                    out += fs.decimalSeparator;
            } else if (c != u',') {
                out += c;
            }
        }
        return out;
    }
};

// Splits at semicolons outside quotes; the quote characters stay in the sections so NumberSection
// can read them again.
QStringList splitSections(const QString& mask)
{
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

QString formatDecimal(const QString& mask, const Decimal& value, const FormatSettings& fs)
{
    // With no mask the value is written with its full exact fraction and a plain minus sign.
    if (mask.isEmpty()) {
        const QString fraction = value.trimmedFraction(0);
        return (value.negative ? QStringLiteral("-") : QString()) + value.integer
            + (fraction.isEmpty() ? QString() : fs.decimalSeparator + fraction);
    }
    const QStringList sections = splitSections(mask);
    // An empty negative section counts as none, so negatives use the first section with a leading
    // minus.
    const bool hasNegative = sections.size() > 1 && !sections[1].isEmpty();
    const bool hasZero = sections.size() > 2 && !sections[2].isEmpty();

    Decimal magnitude = value;
    magnitude.negative = false;
    const NumberSection chosen(value.negative && hasNegative ? sections[1] : sections[0]);
    // The section that will show the value decides how many decimals it is rounded to.
    const Decimal rounded = magnitude.rounded(chosen.maxDecimals);
    // A value that rounds to zero is shown as zero, never as "-0.00".
    if (rounded.isZero())
        return NumberSection(hasZero ? sections[2] : sections[0]).write(Decimal{}, fs);
    if (value.negative && hasNegative)
        return chosen.write(rounded, fs);
    return (value.negative ? QStringLiteral("-") : QString()) + chosen.write(rounded, fs);
}

// Placement of the symbol around an amount; "$" stands for the symbol, "1" for the amount.
constexpr const char16_t* positivePatterns[] = {u"$1", u"1$", u"$ 1", u"1 $"};
// Indexed by negCurrFormat and clamped to the sixteen entries.
constexpr const char16_t* negativePatterns[] = {
    u"($1)", u"-$1", u"$-1", u"$1-", u"(1$)", u"-1$", u"1-$", u"1$-",
    u"-1 $", u"-$ 1", u"1 $-", u"$ 1-", u"$ -1", u"1- $", u"($ 1)", u"(1 $)"};

QString formatCurrencyDecimal(const Decimal& value, const FormatSettings& fs)
{
    Decimal magnitude = value;
    magnitude.negative = false;
    // A negative decimals setting is treated as none.
    const int decimals = std::max(0, fs.currencyDecimals);
    const QString mask = QStringLiteral("#,##0") + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString());
    const Decimal rounded = magnitude.rounded(decimals);
    const QString amount = NumberSection(mask).write(rounded, fs);
    // The sign is judged after rounding, so -0.004 at two decimals uses the positive pattern.
    const bool negative = value.negative && !rounded.isZero();
    const QString pattern = QString::fromUtf16(
        negative ? negativePatterns[std::clamp(fs.negCurrFormat, 0, 15)]
                 : positivePatterns[std::clamp(fs.currencyFormat, 0, 3)]);
    QString out;
    for (QChar c : pattern)
        out += c == u'$' ? fs.currencyString : c == u'1' ? amount : QString(c);
    return out;
}

} // namespace

Formatter::Formatter() : formats_(formatsInForce()) {}

Formatter::Formatter(FormatSettings formats) : formats_(std::move(formats)) {}

QString Formatter::formatDateTime(const QString& format, const QDateTime& value) const
{
    return writeDateTime(formats_, format, value.date(), value.time());
}

// A date or a time alone is written from its parts, never through a local QDateTime, which would
// look the time zone up for every value printed.
QString Formatter::formatDate(const QString& format, QDate value) const
{
    return writeDateTime(formats_, format, value, QTime(0, 0));
}

QString Formatter::formatTime(const QString& format, QTime value) const
{
    // Date letters in the format show this fixed day; any valid date is needed because
    // writeDateTime writes nothing for an invalid one.
    return writeDateTime(formats_, format, QDate(1899, 12, 30), value);
}

QString Formatter::shortDate(QDate value) const { return formatDate(formats_.shortDateFormat, value); }

std::optional<QDate> Formatter::parseDate(const QString& text) const
{
    // The day, month and year as the format places them: by position when the text lines up with
    // the format (as a masked date does, also without separators), else the digit groups in the
    // order of the format's letters.
    const QString& format = formats_.shortDateFormat;
    QString order;
    QStringList parts;
    // Positional reading needs the text to be exactly as long as the format.
    const bool linedUp = text.size() == format.size();
    QString current;
    QChar currentLetter;
    // The loop runs one step past the end so that the null letter closes the last run.
    for (qsizetype i = 0; i <= format.size(); ++i) {
        const QChar letter = i < format.size() ? format[i].toUpper() : QChar();
        const bool isField = letter == u'D' || letter == u'M' || letter == u'Y';
        if (!currentLetter.isNull() && letter != currentLetter) {
            order += currentLetter;
            // Each run is trimmed, so a part padded with blanks still reads.
            parts.append(current.trimmed());
            current.clear();
            currentLetter = QChar();
        }
        if (isField) {
            currentLetter = letter;
            if (linedUp)
                current += text[i];
        }
    }
    // Positional only when every run holds digits alone; otherwise the digit groups are collected
    // from the text in order.
    const bool positional = linedUp && std::all_of(parts.begin(), parts.end(), [](const QString& p) {
        return !p.isEmpty() && std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); });
    });
    if (!positional) {
        parts.clear();
        // The trailing blank closes a final digit group.
        for (QChar c : text + u' ') {
            if (c.isDigit()) {
                current += c;
            } else if (!current.isEmpty()) {
                parts.append(current);
                current.clear();
            }
        }
    }
    // "DD/MM/YYYY" gives order "DMY"; anything but three runs in the format and three parts in the
    // text fails.
    if (order.size() != 3 || parts.size() != 3)
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const int v = parts[i].toInt();
        if (order[i] == u'D')
            day = v;
        else if (order[i] == u'M')
            month = v;
        else
            year = parts[i].size() <= 2 ? (v < 50 ? 2000 + v : 1900 + v) : v;
    }
    const QDate date(year, month, day);
    // Numbers that make no calendar day, such as 31/02, give no date.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<int> maskDecimals(const QString& mask)
{
    const NumberSection positive(splitSections(mask).front());
    // A mask without digit placeholders gives no decimals.
    if (positive.integerPlaceholders + positive.maxDecimals == 0)
        return std::nullopt;
    return positive.maxDecimals;
}

double roundedToMaskDecimals(double value, const QString& mask)
{
    const std::optional<int> decimals = maskDecimals(mask);
    if (!decimals)
        return value;
    // Rounding the shortest decimal form, not the binary value, makes 1.005 round to 1.01, just as
    // formatFloat shows it.
    const Decimal rounded = Decimal::fromDouble(value).rounded(*decimals);
    const QString text = rounded.integer + (rounded.fraction.isEmpty() ? QString() : u'.' + rounded.fraction);
    const double magnitude = text.toDouble();
    return rounded.negative ? -magnitude : magnitude;
}

QString Formatter::formatFloat(const QString& mask, double value) const
{
    return formatDecimal(mask, Decimal::fromDouble(value), formats_);
}

QString Formatter::formatMoney(const QString& mask, const db::Money& value) const
{
    // The raw value is an integer scaled by Money::decimals fraction digits, so no double is
    // involved.
    return formatDecimal(mask, Decimal::fromScaled(value.raw(), db::Money::decimals), formats_);
}

QString Formatter::formatCurrency(const db::Money& value) const
{
    return formatCurrencyDecimal(Decimal::fromScaled(value.raw(), db::Money::decimals), formats_);
}

QString Formatter::formatCurrency(double value) const
{
    return formatCurrencyDecimal(Decimal::fromDouble(value), formats_);
}

} // namespace tamdesk::l10n
