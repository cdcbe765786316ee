#pragma once
// Money: an exact decimal amount, held as a count of ten-thousandths in 64 bits. Every operation is
// exact or rounds the exact decimal value once, by a named rule; an overflow raises, never wraps.
// Errors raise EDBEngineError with code ValueOutOfRange.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamdesk::db {

enum class Rounding {
    HalfEven,         // currency fields: 0.125 -> 0.12, 0.135 -> 0.14
    HalfAwayFromZero, // calculated amounts: 3.345 -> 3.35, -2.675 -> -2.68
};

class Money {
public:
    static constexpr int decimals = 4;
    static constexpr std::int64_t scale = 10'000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    // "[+|-]digits[.digits]" with at most four decimals; anything else is refused, never rounded.
    static Money fromText(std::string_view text);
    // The double's shortest round-trip decimal form (1.115 is 1.115); beyond four decimals that
    // exact form is rounded half away from zero. NaN, infinities and overflow are refused.
    static Money fromDouble(double value);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const;
    // Canonical form with all four decimals and no grouping: "-12.3400". fromText reads it back.
    std::string toString() const;

    Money operator-() const;
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money& operator+=(Money other);
    Money& operator-=(Money other);
    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

    // Products are computed exactly; a result with more than four decimals is rounded half away
    // from zero. A double factor enters by its shortest decimal form.
    Money times(std::int64_t factor) const;
    Money times(double factor) const;
    Money times(Money factor) const;
    // The exact product rounded once, straight to cents (no intermediate rounding to four decimals).
    Money timesRoundedToCents(double factor, Rounding rule) const;

    Money roundedToCents(Rounding rule) const;

private:
    constexpr explicit Money(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

} // namespace tamdesk::db
