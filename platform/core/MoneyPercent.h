#pragma once
// A percentage of an amount, rounded once to cents from the exact product: 0.5 % of 3.00 is 0.015
// before its one rounding, never a binary 0.005 that lands below the half.
#include "core/Money.h"

namespace tamdesk::db {

Money percentRoundedToCents(Money amount, double percent, Rounding rule);

} // namespace tamdesk::db
