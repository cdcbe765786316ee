#include "core/Money.h"
#include "core/MoneyPercent.h"

#include "core/Error.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace tamdesk::db {

namespace {

// Products of two amounts, or of an amount and a 17-digit factor, fit 128 bits exactly.
using Wide = __int128;

constexpr Wide int64Max = std::numeric_limits<std::int64_t>::max();
constexpr Wide int64Min = std::numeric_limits<std::int64_t>::min();

[[noreturn]] void raiseOutOfRange(const std::string& message)
{
    throw EDBEngineError(ErrorCode::ValueOutOfRange, message);
}

[[noreturn]] void raiseOverflow()
{
    raiseOutOfRange("Amount out of range.");
}

// 10^n for 0 <= n <= 38, the powers a 128-bit integer holds; any other exponent is refused as
// out of range, never multiplied past the type's end.
Wide powerOfTen(int n)
{
    constexpr int maxExponent = 38;
    if (n < 0 || n > maxExponent)
        raiseOverflow();
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::int64_t narrow(Wide value)
{
    if (value > int64Max || value < int64Min)
        raiseOverflow();
    return static_cast<std::int64_t>(value);
}

// value / divisor (positive), rounded by rule on the exact remainder.
Wide divideRoundedBy(Wide value, Wide divisor, Rounding rule)
{
    Wide quotient = value / divisor;
    const Wide remainder = value % divisor;
    const Wide twiceRemainder = (remainder < 0 ? -remainder : remainder) * 2;
    const bool away = twiceRemainder > divisor
        || (twiceRemainder == divisor && (rule == Rounding::HalfAwayFromZero || quotient % 2 != 0));
    if (away)
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

// value / 10^digits, rounded by rule on the exact remainder.
Wide divideRounded(Wide value, int digits, Rounding rule)
{
    constexpr int maxDigits = 38; // 10^38 still fits; any 128-bit value over 10^39 rounds to zero
    if (digits > maxDigits)
        return 0;
    return divideRoundedBy(value, powerOfTen(digits), rule);
}

// round(value * 10^exponent) as a 64-bit count.
std::int64_t scaleToInt64(Wide value, int exponent, Rounding rule)
{
    if (exponent < 0)
        return narrow(divideRounded(value, -exponent, rule));
    for (; exponent > 0 && value != 0; --exponent) {
        if (value > int64Max || value < int64Min)
            raiseOverflow();
        value *= 10;
    }
    return narrow(value);
}

// A finite double as digits * 10^exponent, from its shortest round-trip decimal form.
struct Decimal {
    std::int64_t digits = 0;
    int exponent = 0;
};

// The shortest decimal of a value with at most four decimals, worked out without its text: the
// amounts, quantities, prices and rates a posting computes with. A decimal of k places (no fewer)
// whose nearest double is the value is its shortest form when a tenth of 10^-k exceeds the
// double's spacing there: any other decimal as short lies at least that far from it, so no other
// reads back as the value. |value| × 10^k < 2^48 makes sure of it. None for any other value.
std::optional<Decimal> shortDecimal(double value)
{
    constexpr double bound = 281474976710656.0; // 2^48
    double scale = 1;
    for (int places = 0; places <= 4; ++places, scale *= 10) {
        const double scaled = value * scale;
        if (!(std::fabs(scaled) < bound))
            return std::nullopt;
        if (scaled != std::nearbyint(scaled) || scaled / scale != value)
            continue;
        Decimal decimal{static_cast<std::int64_t>(scaled), -places};
        // In the form of the text's digits: no trailing zero.
        while (decimal.digits != 0 && decimal.digits % 10 == 0) {
            decimal.digits /= 10;
            ++decimal.exponent;
        }
        return decimal;
    }
    return std::nullopt;
}

Decimal shortestDecimal(double value)
{
    if (!std::isfinite(value))
        raiseOutOfRange("Not an amount: the value is not a finite number.");
    if (const auto decimal = shortDecimal(value))
        return *decimal;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // Form: [-]d[.ddd]e(+|-)xx
    Decimal decimal;
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; *p != 'e'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        decimal.digits = decimal.digits * 10 + (*p - '0');
        fractionDigits += inFraction ? 1 : 0;
    }
    int exponent = 0;
    std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, result.ptr, exponent);
    decimal.exponent = exponent - fractionDigits;
    if (negative)
        decimal.digits = -decimal.digits;
    return decimal;
}

} // namespace

Money Money::fromText(std::string_view text)
{
    const auto notAnAmount = [&] { raiseOutOfRange("Not an amount: \"" + std::string(text) + "\"."); };
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    Wide units = 0;
    int digitCount = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digitCount) {
        units = units * 10 + (text[i] - '0');
        if (units > int64Max)
            raiseOverflow();
    }
    int fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fractionDigits) {
            if (fractionDigits == decimals)
                raiseOutOfRange("An amount has at most four decimals: \"" + std::string(text) + "\".");
            units = units * 10 + (text[i] - '0');
        }
    }
    if (i != text.size() || digitCount + fractionDigits == 0)
        notAnAmount();
    units *= powerOfTen(decimals - fractionDigits);
    return Money(narrow(negative ? -units : units));
}

Money Money::fromDouble(double value)
{
    const Decimal d = shortestDecimal(value);
    return Money(scaleToInt64(d.digits, d.exponent + decimals, Rounding::HalfAwayFromZero));
}

double Money::toDouble() const
{
    return static_cast<double>(raw_) / static_cast<double>(scale);
}

std::string Money::toString() const
{
    const Wide magnitude = raw_ < 0 ? -static_cast<Wide>(raw_) : static_cast<Wide>(raw_);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%04u", raw_ < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / scale), static_cast<unsigned>(magnitude % scale));
    return buffer;
}

Money Money::operator-() const
{
    return Money(narrow(-static_cast<Wide>(raw_)));
}

Money Money::operator+(Money other) const
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(raw_, other.raw_, &sum))
        raiseOverflow();
    return Money(sum);
}

Money Money::operator-(Money other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(raw_, other.raw_, &difference))
        raiseOverflow();
    return Money(difference);
}

Money& Money::operator+=(Money other)
{
    return *this = *this + other;
}

Money& Money::operator-=(Money other)
{
    return *this = *this - other;
}

Money Money::times(std::int64_t factor) const
{
    return Money(narrow(static_cast<Wide>(raw_) * factor));
}

Money Money::times(double factor) const
{
    const Decimal d = shortestDecimal(factor);
    return Money(scaleToInt64(static_cast<Wide>(raw_) * d.digits, d.exponent, Rounding::HalfAwayFromZero));
}

Money Money::times(Money factor) const
{
    return Money(scaleToInt64(static_cast<Wide>(raw_) * factor.raw_, -decimals, Rounding::HalfAwayFromZero));
}

Money Money::timesRoundedToCents(double factor, Rounding rule) const
{
    constexpr int centDigits = decimals - 2;
    const Decimal d = shortestDecimal(factor);
    const std::int64_t cents = scaleToInt64(static_cast<Wide>(raw_) * d.digits, d.exponent - centDigits, rule);
    return Money(narrow(static_cast<Wide>(cents) * powerOfTen(centDigits)));
}

Money percentRoundedToCents(Money amount, double percent, Rounding rule)
{
    constexpr int centDigits = Money::decimals - 2;
    constexpr int percentDigits = 2;
    const Decimal d = shortestDecimal(percent);
    const std::int64_t cents =
        scaleToInt64(static_cast<Wide>(amount.raw()) * d.digits, d.exponent - centDigits - percentDigits, rule);
    return Money::fromRaw(narrow(static_cast<Wide>(cents) * powerOfTen(centDigits)));
}

namespace {

Wide checkedProduct(Wide a, Wide b)
{
    Wide product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        raiseOverflow();
    return product;
}

// 100 − percent, exactly, as digits × 10^exponent.
Decimal complementOfPercent(double percent)
{
    const Decimal d = shortestDecimal(percent);
    if (d.exponent >= 0)
        return {narrow(100 - checkedProduct(d.digits, powerOfTen(d.exponent))), 0};
    return {narrow(checkedProduct(100, powerOfTen(-d.exponent)) - d.digits), d.exponent};
}

} // namespace

Money discountedProductRoundedToCents(double quantity, double price, double discountPercent, Rounding rule)
{
    constexpr int centDigits = Money::decimals - 2;
    const Decimal q = shortestDecimal(quantity);
    const Decimal p = shortestDecimal(price);
    const Decimal f = complementOfPercent(discountPercent);
    const Wide exact = checkedProduct(checkedProduct(q.digits, p.digits), f.digits);
    // The value is exact × 10^(sum of exponents) / 100, so in cents it is exact × 10^(sum of exponents).
    const std::int64_t cents = scaleToInt64(exact, q.exponent + p.exponent + f.exponent, rule);
    return Money::fromRaw(narrow(static_cast<Wide>(cents) * powerOfTen(centDigits)));
}

Money productRounded(Money a, Money b, Money c, std::int64_t divisor, int places, Rounding rule)
{
    if (divisor <= 0 || places < 0 || places > Money::decimals)
        raiseOutOfRange("Invalid divisor or decimals for a product.");
    // The exact value is the product of the three counts × 10^-12 / divisor; counted in units of
    // 10^-places it is that product over divisor × 10^(12 - places).
    const Wide exact = checkedProduct(checkedProduct(a.raw(), b.raw()), c.raw());
    const Wide units = divideRoundedBy(exact, checkedProduct(divisor, powerOfTen(3 * Money::decimals - places)), rule);
    return Money::fromRaw(narrow(checkedProduct(units, powerOfTen(Money::decimals - places))));
}

Money Money::roundedToCents(Rounding rule) const
{
    constexpr int centDigits = decimals - 2;
    return Money(narrow(divideRounded(raw_, centDigits, rule) * powerOfTen(centDigits)));
}

} // namespace tamdesk::db
