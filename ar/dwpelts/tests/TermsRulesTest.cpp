// The terms code check, over a table of existing codes, without a window.
#include "TermsRules.h"

#include <gtest/gtest.h>

#include <set>

namespace tamdesk::arap {
namespace {

TEST(TermsRules, ACodeIsTakenWhenNewOrChangedAndAlreadyThere)
{
    const std::set<int> existing = {1, 2};
    const auto exists = [&](const db::Value& code) { return existing.count(static_cast<int>(code.toInt())) > 0; };
    struct Case {
        std::optional<int> before; // none: new terms
        int code;
        bool taken;
    };
    const Case cases[] = {
        {std::nullopt, 1, true},  // new terms on an existing code
        {std::nullopt, 3, false}, // new terms on a free code
        {std::nullopt, 0, false}, // 0 is a code like any other
        {1, 1, false},            // terms written again under their own code
        {2, 1, true},             // a code changed to another terms' code
        {2, 5, false},            // a code changed to a free one
    };
    for (const Case& c : cases) {
        const std::optional<db::Value> before = c.before ? std::optional<db::Value>(db::Value(*c.before)) : std::nullopt;
        EXPECT_EQ(takesOtherTermsCode(before, db::Value(c.code), exists), c.taken)
            << (c.before ? *c.before : -1) << " -> " << c.code;
    }
}

} // namespace
} // namespace tamdesk::arap
