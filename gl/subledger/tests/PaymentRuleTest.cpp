// The payment rule: what the control account's row and the first bank account's row hold after
// each payment typed on the open invoices, on both sides.
#include "subledger/PaymentRule.h"

#include "TestAmounts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tamdesk::subledger::test {
namespace {

DebitCredit dc(const char* debit, const char* credit)
{
    return {money(debit), money(credit)};
}

// Payments typed one after another, each on an invoice, as the grid changes them.
struct Typed {
    const char* invoice;
    const char* payment;
};

struct Case {
    const char* name;
    std::vector<Typed> typed;
    DebitCredit receivablesControl; // the receivables account's row; the bank row is its mirror
};

TEST(PaymentRule, BothRowsFollowTheAppliedTotalOnBothSides)
{
    const Case cases[] = {
        {"two payments add up", {{"A1", "60.00"}, {"B2", "25.00"}}, dc("0", "85.00")},
        {"one back to zero leaves the other", {{"A1", "60.00"}, {"B2", "25.00"}, {"A1", "0"}}, dc("0", "25.00")},
        {"a negative total exchanges the sides", {{"A1", "-30.00"}}, dc("30.00", "0")},
        {"positive, then negative", {{"A1", "60.00"}, {"A1", "-30.00"}}, dc("30.00", "0")},
        {"everything back to zero clears both sides",
         {{"A1", "60.00"}, {"B2", "25.00"}, {"A1", "0"}, {"B2", "0"}},
         dc("0", "0")},
        {"a debit back to zero clears the debit", {{"A1", "-30.00"}, {"A1", "0"}}, dc("0", "0")},
        {"a payment changed in place", {{"A1", "60.00"}, {"A1", "45.50"}}, dc("0", "45.50")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        db::Money total;
        std::map<std::string, db::Money> previous;
        for (const Typed& typed : test.typed) {
            total = appliedTotal(total, previous[typed.invoice], money(typed.payment));
            previous[typed.invoice] = money(typed.payment);
        }
        const DebitCredit& control = test.receivablesControl;
        const DebitCredit mirrored{control.credit, control.debit};
        EXPECT_EQ(paymentRows(Side::Receivables, total), (PaymentRows{control, mirrored}));
        // Payables: a payment debits the payables account and credits the bank.
        EXPECT_EQ(paymentRows(Side::Payables, total), (PaymentRows{mirrored, control}));
    }
}

} // namespace
} // namespace tamdesk::subledger::test
