// The list of cheques over rows given in order, without a database: discounts, lines, the ten
// distribution amounts, sequence numbers and the amount in words.
#include "cheques/ChequeList.h"

#include "ChequeTestValues.h"

#include <gtest/gtest.h>

namespace tamdesk::cheques::test {
namespace {

// Drives ChequeListPlan without a database. settings() fixes a March 10 cheque date, a March 31
// limit and nine control accounts. Each test then calls beginSupplier, addRow for each row in
// order and endSupplier, and only then reads cheques() or suppliersToSplit(). The OneSupplier
// cases each feed one NORTH supplier a discount percent and rows. The test checks every line and
// rebuilds the first three distribution amounts from the lines, so the expected lines also fix the
// header. Row order matters, as the cases with a payment or credit row before its purchase show,
// and the expected words keep the exact spacing the plan produces.
db::Date d(int year, int month, int day)
{
    return db::Date(year, month, day);
}

// discountAccount false tells the plan the control discount account is missing, which turns off
// every discount.
ListSettings settings(bool discountAccount = true)
{
    ListSettings s;
    s.chequeDate = d(2026, 3, 10);
    s.dueBefore = d(2026, 3, 31);
    // Nine accounts for ten distribution lines; the tenth line is left with account 0.
    s.accounts = {Payables, Bank, Discount, 5000, 5001, 5002, 5003, 5004, 5005};
    s.discountAccountExists = discountAccount;
    s.language = 10;
    // Unit and cent words joined into header.words.
    s.words = {"Dollars", "Cents"};
    return s;
}

// purchase marks the row whose due date stands for the whole invoice, deciding whether it is due
// and discounted; an invoice without one goes by its first row.
struct Row {
    const char* invoice;
    const char* amount;
    std::optional<db::Date> due;
    bool purchase = false;
};

struct LineResult {
    const char* invoice;
    const char* amount;
    const char* discount;
    const char* payment;
};

// No expected lines means no cheque at all. words is empty when nothing is listed or the amount is
// too large to write out.
struct PlanCase {
    const char* name;
    double percent;
    std::vector<Row> rows;
    bool discountAccount;
    std::vector<LineResult> lines; // no lines: no cheque
    const char* words;
};

// Lets gtest print a failing case by its name alone.
void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class OneSupplier : public testing::TestWithParam<PlanCase> {};

TEST_P(OneSupplier, ListsItsInvoicesWithTheirDiscounts)
{
    const PlanCase& c = GetParam();
    ChequeListPlan plan(settings(c.discountAccount));
    plan.beginSupplier({"NORTH", "North Supply", "1 Main", "", "Ottawa", "K1A 0A1", "ON", "Canada", c.percent});
    for (const Row& row : c.rows)
        plan.addRow({row.invoice, d(2026, 2, 1), row.due, m(row.amount), row.purchase});
    plan.endSupplier();
    // The plan must produce no cheque at all, not an empty one.
    if (c.lines.empty()) {
        EXPECT_TRUE(plan.cheques().empty());
        return;
    }
    ASSERT_EQ(plan.cheques().size(), 1u);
    const Cheque& cheque = plan.cheques()[0];
    ASSERT_EQ(cheque.lines.size(), c.lines.size());
    db::Money invoices, discounts, payments;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const ChequeLine& line = cheque.lines[i];
        EXPECT_EQ(line.invoice, c.lines[i].invoice);
        EXPECT_EQ(line.amount, m(c.lines[i].amount)) << line.invoice;
        EXPECT_EQ(line.discount, m(c.lines[i].discount)) << line.invoice;
        EXPECT_EQ(line.payment, m(c.lines[i].payment)) << line.invoice;
        // Every line takes seq 1, this being the first and only cheque.
        EXPECT_EQ(line.seq, 1);
        invoices += line.amount;
        discounts += line.discount;
        payments += line.payment;
    }
    const auto& dist = cheque.header.distribution;
    EXPECT_EQ(dist[0].amount, invoices);
    EXPECT_EQ(dist[1].amount, -payments);
    EXPECT_EQ(dist[2].amount, -discounts);
    db::Money sum;
    for (const auto& line : dist)
        sum += line.amount;
    EXPECT_EQ(sum, db::Money()) << "the ten lines balance";
    EXPECT_EQ(cheque.header.amount, payments);
    EXPECT_EQ(QString::fromStdString(cheque.header.words), QString::fromUtf8(c.words));
}

const auto Due = d(2026, 3, 20);     // on or after the cheque date, within the limit
const auto DuePast = d(2026, 3, 5);  // before the cheque date
const auto NotDue = d(2026, 4, 15);  // after the limit
const std::optional<db::Date> NoDue; // an empty due date is due

INSTANTIATE_TEST_SUITE_P(
    Cases, OneSupplier,
    testing::Values(
        PlanCase{"TwoPercentOnAHundred", 2, {{"A1", "100.00", Due}}, true,
                 {{"A1", "100.00", "2.00", "98.00"}}, " Ninety Eight Dollars"},
        PlanCase{"DatedAfterTheDueDate", 2, {{"A1", "100.00", DuePast}}, true,
                 {{"A1", "100.00", "0.00", "100.00"}}, " One Hundred   Dollars"},
        PlanCase{"NoDiscountAccount", 2, {{"A1", "100.00", Due}}, false,
                 {{"A1", "100.00", "0.00", "100.00"}}, " One Hundred   Dollars"},
        PlanCase{"EmptyDueDateIsDueWithoutDiscount", 2, {{"A1", "100.00", NoDue}}, true,
                 {{"A1", "100.00", "0.00", "100.00"}}, " One Hundred   Dollars"},
        PlanCase{"InvoiceSummingToZeroNotListed", 2,
                 {{"A1", "100.00", Due}, {"A1", "-100.00", Due}, {"B2", "50.00", DuePast}}, true,
                 {{"B2", "50.00", "0.00", "50.00"}}, " Fifty  Dollars"},
        PlanCase{"OnlyZeroInvoicesGiveNoCheque", 2, {{"A1", "10.00", Due}, {"A1", "-10.00", Due}}, true, {}, ""},
        PlanCase{"CreditWithDiscountTakesNone", 2, {{"A1", "100.00", Due}, {"C1", "-40.00", Due}}, true,
                 {{"A1", "100.00", "2.00", "98.00"}, {"C1", "-40.00", "0.00", "-40.00"}}, " Fifty Eight Dollars"},
        PlanCase{"CreditWithoutDiscount", 0, {{"A1", "100.00", Due}, {"C1", "-40.00", Due}}, true,
                 {{"A1", "100.00", "0.00", "100.00"}, {"C1", "-40.00", "0.00", "-40.00"}}, " Sixty  Dollars"},
        PlanCase{"NettingZeroIsNonNegotiable", 0, {{"A1", "40.00", Due}, {"C1", "-40.00", Due}}, true,
                 {{"A1", "40.00", "0.00", "40.00"}, {"C1", "-40.00", "0.00", "-40.00"}}, "Non Negociable"},
        PlanCase{"NettingBelowZeroGivesNoCheque", 0, {{"C1", "-40.00", Due}, {"A1", "10.00", Due}}, true, {}, ""},
        PlanCase{"AnInvoiceNotYetDueStaysOffWithItsPayment", 0,
                 {{"P1", "100.00", NotDue, true}, {"P1", "-80.00", NoDue}, {"Q1", "50.00", Due, true}}, true,
                 {{"Q1", "50.00", "0.00", "50.00"}}, " Fifty  Dollars"},
        PlanCase{"APaymentRowBeforeItsPurchaseWaitsForIt", 0,
                 {{"P1", "-80.00", NoDue}, {"P1", "100.00", NotDue, true}}, true, {}, ""},
        PlanCase{"ARowDueLaterIsPaidWithItsPurchase", 2,
                 {{"A1", "70.00", Due, true}, {"A1", "30.00", NotDue}}, true,
                 {{"A1", "100.00", "2.00", "98.00"}}, " Ninety Eight Dollars"},
        PlanCase{"TheDiscountFollowsThePurchasesDueDate", 2,
                 {{"A1", "-10.00", DuePast}, {"A1", "100.00", Due, true}}, true,
                 {{"A1", "90.00", "1.80", "88.20"}}, " Eighty Eight Dollars and  20 Cents"},
        PlanCase{"AnAdvanceIsACreditAgainstTheNextInvoices", 0,
                 {{"100", "-200.00", NoDue}, {"P9", "250.00", Due, true}}, true,
                 {{"100", "-200.00", "0.00", "-200.00"}, {"P9", "250.00", "0.00", "250.00"}}, " Fifty  Dollars"},
        PlanCase{"ACreditNotYetDueIsTakenAllTheSame", 0,
                 {{"A1", "100.00", Due, true}, {"C1", "-40.00", NotDue}}, true,
                 {{"A1", "100.00", "0.00", "100.00"}, {"C1", "-40.00", "0.00", "-40.00"}}, " Sixty  Dollars"},
        PlanCase{"ACreditEqualToItsInvoicesNetsWithoutTheDiscount", 2,
                 {{"90", "-200.00", Due}, {"P1", "200.00", Due, true}}, true,
                 {{"90", "-200.00", "0.00", "-200.00"}, {"P1", "200.00", "0.00", "200.00"}}, "Non Negociable"},
        PlanCase{"HalfPercentOfThreeRoundsUp", 0.5, {{"A1", "3.00", Due}}, true,
                 {{"A1", "3.00", "0.02", "2.98"}}, " Two Dollars and  98 Cents"},
        PlanCase{"RowsOfOneInvoiceShareItsDueDate", 2,
                 {{"A1", "100.00", Due}, {"A1", "-10.00", DuePast}}, true,
                 {{"A1", "90.00", "1.80", "88.20"}}, " Eighty Eight Dollars and  20 Cents"},
        PlanCase{"TooLargeForWords", 0, {{"A1", "12000000.00", Due}}, true,
                 {{"A1", "12000000.00", "0.00", "12000000.00"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// B's single 0.00 row nets to zero and D gets no rows, so only A and C get cheques. They are
// numbered 1 and 2 with no gap, and C's lines carry 2.
TEST(ChequeListPlan, SequencesStayConsecutiveAcrossSuppliersWithoutCheques)
{
    ChequeListPlan plan(settings());
    const char* codes[] = {"A", "B", "C", "D"};
    const char* amounts[] = {"10.00", "0.00", "30.00", ""};
    for (int i = 0; i < 4; ++i) {
        plan.beginSupplier({codes[i], "", "", "", "", "", "", "", 0});
        // An empty amount string means the supplier gets no rows at all.
        if (*amounts[i])
            plan.addRow({"I", std::nullopt, Due, m(amounts[i])});
        plan.endSupplier();
    }
    ASSERT_EQ(plan.cheques().size(), 2u);
    EXPECT_EQ(plan.cheques()[0].header.supplier, "A");
    EXPECT_EQ(plan.cheques()[0].header.seq, 1);
    EXPECT_EQ(plan.cheques()[1].header.supplier, "C");
    EXPECT_EQ(plan.cheques()[1].header.seq, 2);
    EXPECT_EQ(plan.cheques()[1].lines[0].seq, 2);
}

TEST(ChequeListPlan, NamesTheSupplierOfACHequeTooLargeForWords)
{
    ChequeListPlan plan(settings());
    plan.beginSupplier({"BIG", "", "", "", "", "", "", "", 0});
    // The words limit lies at or below 10,000,000.00: this amount already names BIG for splitting.
    plan.addRow({"I", std::nullopt, Due, m("10000000.00")});
    plan.endSupplier();
    EXPECT_EQ(plan.suppliersToSplit(), std::vector<std::string>{"BIG"});
}

TEST(ChequeListPlan, NewChequesTakeTheControlRecordsAccounts)
{
    ChequeListPlan plan(settings());
    plan.beginSupplier({"S", "", "", "", "", "", "", "", 0});
    plan.addRow({"I", std::nullopt, Due, m("1.00")});
    plan.endSupplier();
    const auto& dist = plan.cheques()[0].header.distribution;
    const std::int64_t expected[] = {Payables, Bank, Discount, 5000, 5001, 5002, 5003, 5004, 5005, 0};
    for (int line = 0; line < 10; ++line)
        EXPECT_EQ(dist[size_t(line)].account, expected[line]) << line + 1;
}

} // namespace
} // namespace tamdesk::cheques::test
