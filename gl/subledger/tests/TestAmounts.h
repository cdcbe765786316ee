#pragma once
// Amounts written as the subledger tests write them.
#include "core/Money.h"

namespace tamdesk::subledger::test {

inline db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

} // namespace tamdesk::subledger::test
