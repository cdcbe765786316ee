// How a run splits the journal into transactions and sizes them to the pace it goes at, as tables
// of cases: entries named by the accounts of their lines.
#include "RunTransactions.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tamdesk::gl {
namespace {

// Tests the two functions that shape a run's transactions. transactionEnd takes the entries, the
// index of the first entry, and bounds on lines and distinct accounts, and returns one past the
// last entry it takes. linesAtPace scales the last transaction's line count by its measured time
// against TransactionTargetMs, within the bounds. The helpers build entries whose lines carry only
// an account and no amounts, since only accounts and line counts matter here.
std::vector<JournalEntry> entries(std::initializer_list<std::vector<std::int64_t>> accountsOfEach)
{
    std::vector<JournalEntry> made;
    for (const auto& accounts : accountsOfEach) {
        JournalEntry& entry = made.emplace_back();
        for (std::int64_t account : accounts)
            entry.lines.push_back({account, {}, {}});
    }
    return made;
}

// Entries of `lines` lines each, every line on an account of its own.
std::vector<JournalEntry> distinctEntries(int count, int lines)
{
    // Accounts count up from 1000 across all entries, so no account appears twice.
    std::vector<JournalEntry> made(static_cast<size_t>(count));
    std::int64_t account = 1000;
    for (JournalEntry& entry : made)
        for (int line = 0; line < lines; ++line)
            entry.lines.push_back({account++, {}, {}});
    return made;
}

TEST(RunTransactionsTest, EntriesGoWholeIntoTransactionsWithinTheBounds)
{
    struct Case {
        const char* name;
        std::vector<JournalEntry> entries;
        size_t first, lines, accounts;
        size_t expected;
    };
    // Worked: with 3 accounts allowed, {1,2} and {2,3} name accounts 1, 2 and 3 and end at 2,
    // while adding {4,5} would make 5. An entry that breaks a bound on its own still goes alone,
    // so the result is past first even then.
    const Case cases[] = {
        {"all fit", entries({{1, 2}, {3, 4}, {1, 3}}), 0, 100, 100, 3},
        {"lines: up to the bound, not past it", entries({{1, 2}, {1, 2}, {1, 2}}), 0, 4, 100, 2},
        {"from an entry further on", entries({{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}), 2, 4, 100, 4},
        {"accounts: up to the bound, not past it", entries({{1, 2}, {2, 3}, {4, 5}}), 0, 100, 3, 2},
        {"an account named again counts once", entries({{1, 2}, {2, 1}, {1, 2, 1, 2}}), 0, 100, 2, 3},
        {"an entry over the lines goes alone", entries({{1, 2, 3, 4, 5}, {1, 2}}), 0, 4, 100, 1},
        {"an entry over the accounts goes alone", entries({{1}, {2, 3, 4}, {1}}), 1, 100, 2, 2},
        {"an entry without lines goes with the others", entries({{1, 2}, {}, {1, 2}}), 0, 4, 100, 3},
        {"the last entry", entries({{1, 2}, {3, 4}}), 1, 1, 1, 2},
        {"many accounts go by the accounts", distinctEntries(250, 10), 0, 10'000, 1000, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transactionEnd(c.entries, c.first, c.lines, c.accounts), c.expected) << c.name;
}

TEST(RunTransactionsTest, TheNextTransactionTakesAsManyLinesAsTheLastOnesPaceAllows)
{
    const TransactionBounds bounds{.fewestLines = 100, .mostLines = 10'000, .accounts = 1000};
    struct Case {
        const char* name;
        size_t lines;
        double ms;
        size_t expected;
    };
    // Worked: 1000 lines at four times the target gives 250. At 60,000 ms the result would fall
    // under 100 and is raised to 100. With no time measured, the most lines are taken, and a
    // transaction of empty entries gives the fewest.
    const Case cases[] = {
        {"on target", 1000, TransactionTargetMs, 1000},
        {"twice as fast", 1000, TransactionTargetMs / 2, 2000},
        {"four times as slow", 1000, TransactionTargetMs * 4, 250},
        {"no slower than the fewest lines", 1000, 60'000, 100},
        {"no faster than the most lines", 5000, 1, 10'000},
        {"no time measured", 100, 0, 10'000},
        {"a transaction of empty entries", 0, 2, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesAtPace(bounds, c.lines, c.ms), c.expected) << c.name;
}

} // namespace
} // namespace tamdesk::gl
