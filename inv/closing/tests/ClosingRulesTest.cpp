// The invoicing period after a month end: it always moves on by one, held at the last period of
// the year, and brought back to it from beyond (unlike the subledgers', which stay where they are).
#include "inv/closing/MonthEndTransfer.h"

#include <gtest/gtest.h>

namespace tamdesk::inv::test {
namespace {

TEST(ClosingRules, TheInvoicingPeriodMovesOnByOneCappedAtTheLast)
{
    struct Case {
        int period;
        int periods;
        int after;
    };
    for (const Case& c : {Case{1, 12, 2}, Case{5, 12, 6}, Case{11, 12, 12}, Case{12, 12, 12}, Case{13, 12, 12},
                          Case{12, 13, 13}, Case{0, 12, 1}})
        EXPECT_EQ(invoicingPeriodAfterMonthEnd(c.period, c.periods), c.after) << c.period << " of " << c.periods;
}

} // namespace
} // namespace tamdesk::inv::test
