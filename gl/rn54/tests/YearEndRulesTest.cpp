// The year end's computations as tables of cases, without tables or an application object.
#include "YearEndRules.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

db::Money money(const char* text)
{
    // Turns a decimal text such as "-25.50" into Money.
    return db::Money::fromText(text);
}

// A ledger of 12 periods moved on to its thirteenth posts there; its year end closes it as it
// would close the twelfth.
TEST(YearEndRulesTest, RunsAtOrPastTheLastPeriodWithBothFlagsSet)
{
    struct Case {
        int period, periods;
        bool ar, ap, expected;
    };
    // Rows 7 to 9 are a 12-period ledger at period 13: the run is allowed only when both flags are
    // set.
    const Case cases[] = {
        {12, 12, true, true, true},   {11, 12, true, true, false}, {12, 12, false, true, false},
        {12, 12, true, false, false}, {13, 13, true, true, true},  {12, 13, true, true, false},
        {13, 12, true, true, true},   {13, 12, false, true, false}, {13, 12, true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yearEndMayRun(c.period, c.periods, c.ar, c.ap), c.expected)
            << c.period << "/" << c.periods << " " << c.ar << c.ap;
}

TEST(YearEndRulesTest, RevenueAndExpenseTypesInBothLanguagesAreClosed)
{
    struct Case {
        const char* type;
        bool closed;
    };
    // Matching is by the first character only: "e" counts as an expense, and " Revenue" fails
    // because it starts with a space.
    const Case cases[] = {
        {"Revenue", true}, {"Revenu", true},    {"Expense", true},  {"Dépense", true}, {"Dépenses", true},
        {"revenue", true}, {"e", true},         {"Asset", false},   {"Actif", false},  {"Liability", false},
        {"Passif", false}, {"Capital", false},  {"", false},        {" Revenue", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isProfitAndLoss(c.type), c.closed) << c.type;
}

// The opening goes to index 13, and each movement's period p goes to index p-1.
AccountColumns account(std::int64_t number, const char* type, db::Money opening,
                       std::initializer_list<std::pair<int, const char*>> movements)
{
    AccountColumns a;
    a.account = number;
    a.type = type;
    a.current[13] = opening;
    // Any value would do here, as long as it differs from every current column, so replacing it
    // can be seen.
    a.lastYear.fill(money("7.77")); // last year's old figures, which the year end replaces
    for (const auto& [period, amount] : movements)
        a.current[size_t(period - 1)] = money(amount);
    return a;
}

TEST(YearEndRulesTest, ClosesTheYearIntoLastYearOpeningBalancesAndRetainedEarnings)
{
    const std::vector<AccountColumns> before = {
        account(1000, "Asset", money("1000.00"), {{1, "200.00"}, {2, "-50.00"}}),
        account(2000, "Passif", money("-400.00"), {{12, "-25.50"}}),
        account(3100, "Capital", money("-600.00"), {{3, "-10.00"}}), // retained earnings
        account(4000, "Revenu", {}, {{1, "-3000.00"}, {13, "-2000.00"}}),
        account(5000, "Dépenses", {}, {{6, "3000.00"}}),
        account(6000, "", money("12.00"), {}),
    };
    const auto closed = closeYear(before, 3100);
    ASSERT_TRUE(closed);
    // The profit is 4000's -3000.00 and -2000.00 plus 5000's 3000.00, which makes -2000.00.
    EXPECT_EQ(closed->profit, money("-2000.00"));
    const std::vector<AccountColumns>& after = closed->accounts;
    ASSERT_EQ(after.size(), before.size());

    struct Expected {
        const char* type;
        const char* opening;
    };
    // Asset is 1000+200-50 = 1150. Passif is -400-25.50. Capital is -600-10 plus the profit of
    // -2000, giving -2610. The untyped 6000 keeps its 12.00 and becomes "A".
    const Expected expected[] = {
        {"Asset", "1150.00"}, {"Passif", "-425.50"}, {"Capital", "-2610.00"},
        {"Revenu", "0"},      {"Dépenses", "0"},     {"A", "12.00"},
    };
    db::Money openings;
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after[i].account);
        EXPECT_EQ(after[i].account, before[i].account);
        EXPECT_EQ(after[i].type, expected[i].type);
        // Last year takes every current column, the opening at index 13 included.
        EXPECT_EQ(after[i].lastYear, before[i].current);
        EXPECT_EQ(after[i].current[13], money(expected[i].opening));
        for (int column = 0; column < 13; ++column)
            EXPECT_EQ(after[i].current[size_t(column)], db::Money());
        openings += after[i].current[13];
    }
    // The books balanced before, so the opening balances still sum to what they summed to.
    db::Money before_total;
    for (const AccountColumns& a : before)
        for (const db::Money& column : a.current)
            before_total += column;
    EXPECT_EQ(openings, before_total);
}

TEST(YearEndRulesTest, NothingIsClosedWithoutTheRetainedEarningsAccount)
{
    const std::vector<AccountColumns> accounts = {account(1000, "Asset", money("1.00"), {})};
    // Without account 3100 in the list, and with 0 as the account, closeYear gives nothing.
    EXPECT_FALSE(closeYear(accounts, 3100));
    EXPECT_FALSE(closeYear(accounts, 0));
}

TEST(YearEndRulesTest, ARetainedEarningsAccountOfTypeRevenueStillReceivesTheProfit)
{
    // The profit goes to the opening balance the account ends with, whatever its type.
    const std::vector<AccountColumns> accounts = {account(3100, "Revenue", {}, {{1, "-5.00"}}),
                                                  account(4000, "Revenue", {}, {{1, "-10.00"}})};
    const auto closed = closeYear(accounts, 3100);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->accounts[0].current[13], money("-15.00"));
}

} // namespace
} // namespace tamdesk::gl
