#pragma once
// Amounts written as the invoicing tests write them.
#include "core/Money.h"

namespace tamdesk::inv::test {

inline db::Money m(const char* text)
{
    return db::Money::fromText(text);
}

} // namespace tamdesk::inv::test
