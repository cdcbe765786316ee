// The end of month's rules that need no company: the sum that settles an invoice on each side, and
// the period after a month end.
#include "subledger/MonthEnd.h"

#include "TestAmounts.h"

#include <gtest/gtest.h>

namespace tamdesk::subledger::test {
namespace {

// Receivables round each row before adding; payables add the rows as they are.
TEST(MonthEndRules, SettlingSumsRoundReceivablesRowsFirstAndAddPayablesPlainly)
{
    struct Case {
        std::vector<const char*> amounts;
        const char* receivables;
        const char* payables;
    };
    const Case cases[] = {
        {{"100.00", "-60.00", "-40.00"}, "0.00", "0.00"},
        {{"33.33", "33.33", "33.34", "-100.00"}, "0.00", "0.00"},
        {{"0.005", "0.005", "-0.01"}, "0.01", "0.00"},
        {{"-0.005", "-0.005", "0.01"}, "-0.01", "0.00"},
        {{"0.004", "-0.004"}, "0.00", "0.00"},
        {{}, "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        std::vector<db::Money> amounts;
        for (const char* amount : c.amounts)
            amounts.push_back(money(amount));
        // The count of amounts is streamed so that a failure shows which case broke.
        EXPECT_EQ(settlingSum(Side::Receivables, amounts), money(c.receivables)) << c.amounts.size();
        EXPECT_EQ(settlingSum(Side::Payables, amounts), money(c.payables)) << c.amounts.size();
    }
}

TEST(MonthEndRules, ThePeriodAdvancesBelowTheLastAndTheNoticeComesAtIt)
{
    struct Case {
        int period, periods, after;
        bool endOfYear;
    };
    // The period moves up by one only below the count, so 11 of 12 gives 12. Periods 12 of 12 and
    // 13 of 13 stay and report the end of year. A period 13 beyond a count of 12 stays without
    // that notice.
    for (const Case& c : {Case{5, 12, 6, false}, Case{0, 12, 1, false}, Case{11, 12, 12, false},
                          Case{12, 12, 12, true}, Case{13, 13, 13, true}, Case{13, 12, 13, false}}) {
        EXPECT_EQ(periodAfterMonthEnd(c.period, c.periods), c.after) << c.period << '/' << c.periods;
        EXPECT_EQ(atEndOfYear(c.period, c.periods), c.endOfYear) << c.period << '/' << c.periods;
    }
}

} // namespace
} // namespace tamdesk::subledger::test
