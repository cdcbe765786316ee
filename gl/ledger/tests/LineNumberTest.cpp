// The next line number of gla, from the lines stored whatever order they were written in.
#include "ledger/LineNumber.h"

#include "LedgerCompany.h"

#include "db/Table.h"

#include <gtest/gtest.h>

namespace tamdesk::ledger::test {
namespace {

TEST(LineNumber, OnePastTheHighestStored)
{
    struct Case {
        std::vector<std::int64_t> stored;
        std::int64_t next;
    };
    const Case cases[] = {
        {{}, 1},
        {{1}, 2},
        {{1, 2, 3}, 4},
        {{7, 2}, 8},   // a lower number written after a higher one
        {{1, 40}, 41}, // a gap below the highest is not refilled
    };
    for (const Case& c : cases) {
        LedgerCompany books;
        books.breaksBooksOnPurpose("lays out lines of their numbers alone");
        db::Table gla(books.database(), "gla");
        for (const std::int64_t number : c.stored)
            gla.insert({1000, 1, 0, db::Value(), "R", money("1.00"), "J", number, "line"});
        EXPECT_EQ(nextLineNumber(books.database()), c.next) << c.stored.size() << " lines";
    }
}

} // namespace
} // namespace tamdesk::ledger::test
