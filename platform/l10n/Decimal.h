#pragma once
// An exact decimal number as digit strings, used to format amounts without binary rounding.
#include <QString>
#include <cstdint>

namespace tamdesk::l10n::detail {

struct Decimal {
    bool negative = false;
    QString integer = QStringLiteral("0"); // no leading zeros ("0" for zero)
    QString fraction;                      // may have trailing zeros

    static Decimal fromDouble(double value);        // the double's shortest round-trip form
    static Decimal fromScaled(std::int64_t units, int decimals);

    bool isZero() const;
    // Rounded half away from zero to at most `decimals` fraction digits.
    Decimal rounded(int decimals) const;
    // The fraction without trailing zeros beyond `keep` digits.
    QString trimmedFraction(int keep) const;
};

} // namespace tamdesk::l10n::detail
