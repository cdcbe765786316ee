#pragma once
// A percentage of an amount, rounded once to cents from the exact product: 0.5 % of 3.00 is 0.015
// before its one rounding, never a binary 0.005 that lands below the half.
#include "core/Money.h"

namespace tamdesk::db {

Money percentRoundedToCents(Money amount, double percent, Rounding rule);

// quantity × price × (1 − discountPercent / 100), each factor by its shortest decimal form, rounded
// once to cents: 7 × 0.145 is 1.015 before its rounding. A product too large for an amount is refused.
Money discountedProductRoundedToCents(double quantity, double price, double discountPercent, Rounding rule);

} // namespace tamdesk::db
