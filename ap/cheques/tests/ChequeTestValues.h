#pragma once
// The amounts and accounts the cheque tests are written in.
#include "core/Money.h"

#include <cstdint>

namespace tamdesk::cheques::test {

inline db::Money m(const char* text)
{
    return db::Money::fromText(text);
}

inline constexpr std::int64_t Payables = 2100, Bank = 1010, Discount = 4950, Rent = 5200;

} // namespace tamdesk::cheques::test
