#pragma once
// Products rounded once from their exact value: a percentage of an amount (0.5 % of 3.00 is 0.015
// before its one rounding, never a binary 0.005 that lands below the half), a discounted line, and
// a product of three amounts over a divisor.
#include "core/Money.h"

namespace tamdesk::db {

Money percentRoundedToCents(Money amount, double percent, Rounding rule);

// quantity × price × (1 − discountPercent / 100), each factor by its shortest decimal form, rounded
// once to cents: 7 × 0.145 is 1.015 before its rounding. A product too large for an amount is refused.
Money discountedProductRoundedToCents(double quantity, double price, double discountPercent, Rounding rule);

// a × b × c / divisor, rounded once from the exact value to `places` decimals (2 for cents, up to
// an amount's 4): a rate in percent over 100, or a yearly rate times days over 36,500. A divisor
// that is not positive, or a result too large for an amount, is refused.
Money productRounded(Money a, Money b, Money c, std::int64_t divisor, int places, Rounding rule);

} // namespace tamdesk::db
