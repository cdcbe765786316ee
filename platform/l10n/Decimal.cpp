/*
 * Builds exact decimal numbers as digit strings, from a double or from a scaled integer, and
 * rounds them digit by digit so formatting never goes through binary arithmetic. Both constructors
 * leave the integer part without leading zeros and the sign unset for zero; rounding keeps those
 * rules. The two helpers in the anonymous namespace do the digit work shared by the constructors
 * and rounded.
 */
#include "l10n/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tamdesk::l10n::detail {

namespace {

QString withoutLeadingZeros(const QString& digits)
{
    qsizetype i = 0;
    // Stops one short of the end, so "000" keeps a single "0".
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.isEmpty() ? QStringLiteral("0") : digits.mid(i);
}

// Adds one unit in the last place of a digit string ("199" gives "200", "99" gives "100").
QString incremented(QString digits)
{
    // Carries from the last digit: trailing nines become zeros, and an all-nines string gets a
    // leading "1".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

} // namespace

Decimal Decimal::fromDouble(double value)
{
    Decimal d;
    // NaN and infinities give zero.
    if (!std::isfinite(value))
        return d;
    char buf[400];
    // Fixed notation without a precision writes the shortest digits that read back as the same
    // double; 400 characters hold even the smallest subnormal, which needs 326.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const QString text = QString::fromLatin1(buf, res.ptr - buf);
    const qsizetype dot = text.indexOf(u'.');
    d.integer = withoutLeadingZeros(dot < 0 ? text : text.left(dot));
    d.fraction = dot < 0 ? QString() : text.mid(dot + 1);
    // A negative zero is not marked negative.
    d.negative = std::signbit(value) && !d.isZero();
    return d;
}

Decimal Decimal::fromScaled(std::int64_t units, int decimals)
{
    Decimal d;
    // The magnitude of INT64_MIN does not fit an int64: work on the unsigned value.
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : units;
    // Padding to decimals + 1 digits keeps at least one integer digit: units 5 with 4 decimals
    // gives "00005", integer "0", fraction "0005".
    QString digits = QString::number(magnitude).rightJustified(decimals + 1, u'0');
    d.integer = withoutLeadingZeros(digits.left(digits.size() - decimals));
    d.fraction = digits.right(decimals);
    d.negative = units < 0;
    return d;
}

bool Decimal::isZero() const
{
    return integer == u"0" && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; });
}

Decimal Decimal::rounded(int decimals) const
{
    if (fraction.size() <= decimals)
        return *this;
    Decimal r = *this;
    // Works on the magnitude, so the first dropped digit alone decides and halves go away from
    // zero: "9.995" at 2 decimals gives "999", incremented to "1000", integer "10", fraction "00".
    const bool up = fraction[decimals] >= u'5';
    QString digits = integer + fraction.left(decimals);
    if (up)
        digits = incremented(digits);
    r.integer = withoutLeadingZeros(digits.left(digits.size() - decimals));
    r.fraction = digits.right(decimals);
    // A value that rounds to zero loses its sign.
    r.negative = negative && !r.isZero();
    return r;
}

QString Decimal::trimmedFraction(int keep) const
{
    qsizetype end = fraction.size();
    // At least keep digits are returned even when they are zeros, provided the fraction has that
    // many.
    while (end > keep && fraction[end - 1] == u'0')
        --end;
    return fraction.left(end);
}

} // namespace tamdesk::l10n::detail
