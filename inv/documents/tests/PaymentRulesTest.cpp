/*
 * Tests for the payment rules of an invoice: which payment kinds are shown, which amounts are
 * proposed, when a distribution is accepted, and how much goes on account. The ten-kind company
 * list and the amounts helper feed every test, with kinds numbered from 1 as on the form. A
 * distribution is accepted only when its sum equals the grand total to the last digit. The amount
 * on account adds up every kind whose account is the receivables account.
 */
#include "PaymentRules.h"

#include "TestDocuments.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::inv;
using namespace tamdesk::inv::test;

namespace {

// The company's kinds as made: five on the bank, "On account" on the receivables, four unused.
PaymentKindList companyKinds()
{
    return {{{"Cash", Bank},
             {"Cheque", Bank},
             {"Visa", Bank},
             {"MasterCard", Bank},
             {"Debit card", Bank},
             {"On account", Receivables},
             {"", 0},
             {"", 0},
             {"", 0},
             {"", 0}}};
}

// Kinds not named stay at zero because the array is value-initialised; kind n is written to index
// n - 1.
PaymentAmounts amounts(std::initializer_list<std::pair<int, const char*>> kindAmounts)
{
    PaymentAmounts result{};
    for (const auto& [kind, amount] : kindAmounts)
        result[size_t(kind - 1)] = m(amount);
    return result;
}

// A kind is shown only with a name that is not all blanks and an account that is not 0. A leading
// blank in an otherwise real name, as in " x", still counts.
TEST(PaymentKinds, ShownWithANameAndAnAccount)
{
    const struct {
        PaymentKind kind;
        bool shown;
    } cases[] = {
        {{"Cash", Bank}, true},
        {{"", Bank}, false},
        {{"   ", Bank}, false},
        {{"Cash", 0}, false},
        {{" x", Receivables}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPaymentKindShown(c.kind), c.shown) << '"' << c.kind.name << "\" " << c.kind.account;
}

// Every shown kind on the receivables account is proposed the whole total. Two such kinds both get
// 115.56, a proposal the next test's rule would then refuse. Unnamed kinds on that account are
// skipped, and with no kind on it nothing is proposed.
TEST(PaymentProposal, EveryShownKindOnTheReceivablesAccountGetsTheWholeTotal)
{
    PaymentKindList twoOnAccount = companyKinds();
    twoOnAccount[1].account = Receivables;
    PaymentKindList hiddenOnAccount = companyKinds();
    hiddenOnAccount[6] = {"", Receivables};
    hiddenOnAccount[7] = {"   ", Receivables};
    PaymentKindList noneOnAccount = companyKinds();
    noneOnAccount[5].account = Bank;

    const struct {
        const char* name;
        PaymentKindList kinds;
        PaymentAmounts proposed;
    } cases[] = {
        {"the company's kinds", companyKinds(), amounts({{6, "115.56"}})},
        {"two kinds on the account", twoOnAccount, amounts({{2, "115.56"}, {6, "115.56"}})},
        {"kinds without a name are not offered", hiddenOnAccount, amounts({{6, "115.56"}})},
        {"no kind on the account", noneOnAccount, amounts({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedPayments(c.kinds, Receivables, m("115.56")), c.proposed) << c.name;
}

// Only the exact sum matters. A negative amount on one kind is accepted when the sum comes out
// right, while 0.0001 too much, or a 5.00 against a grand total of 0.00, is refused. The trace
// prints the computed sum next to the grand total.
TEST(PaymentDistribution, AcceptedOnlyWhenTheSumIsExactlyTheGrandTotal)
{
    const struct {
        PaymentAmounts amounts;
        const char* grandTotal;
        bool accepted;
    } cases[] = {
        {amounts({{1, "50.00"}, {6, "65.56"}}), "115.56", true},
        {amounts({{1, "50.00"}, {6, "70.00"}}), "115.56", false},
        {amounts({{1, "50.00"}, {6, "65.55"}}), "115.56", false},
        {amounts({{6, "115.56"}, {2, "115.56"}}), "115.56", false},
        {amounts({}), "0.00", true},
        {amounts({{10, "5.00"}}), "0.00", false},
        {amounts({{1, "5.00"}}), "0.00", false},
        {amounts({{1, "-5.00"}, {2, "120.56"}}), "115.56", true},
        {amounts({{1, "0.0001"}, {6, "115.56"}}), "115.56", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sum " << paymentsTotal(c.amounts).toString() << " of " << c.grandTotal);
        EXPECT_EQ(distributesGrandTotal(c.amounts, m(c.grandTotal)), c.accepted);
    }
}

// Kinds 2 and 6 on receivables add up to 15.56 + 100.00 = 115.56. Asking for account 0 matches
// nothing, even though kind 7's account is also 0.
TEST(PaymentDistribution, TheAmountOnAccountAddsEveryKindOnTheReceivablesAccount)
{
    PaymentKindList twoOnAccount = companyKinds();
    twoOnAccount[1].account = Receivables;
    const struct {
        const char* name;
        PaymentKindList kinds;
        PaymentAmounts amounts;
        std::int64_t receivables;
        const char* onAccount;
    } cases[] = {
        {"all on account", companyKinds(), amounts({{6, "115.56"}}), Receivables, "115.56"},
        {"part cash", companyKinds(), amounts({{1, "50.00"}, {6, "65.56"}}), Receivables, "65.56"},
        {"all cash", companyKinds(), amounts({{1, "115.56"}}), Receivables, "0.00"},
        {"two kinds on the account", twoOnAccount, amounts({{2, "15.56"}, {6, "100.00"}}), Receivables, "115.56"},
        {"no receivables account", companyKinds(), amounts({{7, "5.00"}}), 0, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountOnAccount(c.kinds, c.amounts, c.receivables), m(c.onAccount)) << c.name;
}

} // namespace
