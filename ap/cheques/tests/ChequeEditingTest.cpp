// The cheque editor's rules without a window: the running amount as lines are typed, the
// distribution recomputed from the lines, and the save checks in their order.
#include "cheques/ChequeEditing.h"

#include "ChequeTestValues.h"

#include <gtest/gtest.h>

#include <set>

namespace tamdesk::cheques::test {
namespace {

// These are the units and cents words passed to each save and to editorWords.
const kit::CurrencyWords Words{"Dollars", "Cents"};

ChequeLine line(const char* invoice, const char* amount, const char* discount = "0")
{
    ChequeLine l;
    l.invoice = invoice;
    l.amount = m(amount);
    l.discount = m(discount);
    // The payment is the amount less the discount. For example, 100.00 less 2.00 gives 98.00.
    l.payment = l.amount - l.discount;
    return l;
}

// A supplier cheque as the list builds it: 100.00 less 2.00.
ChequeEdit supplierCheque()
{
    ChequeEdit edit;
    auto& h = edit.cheque.header;
    h.seq = 1;
    h.supplier = "NORTH";
    // The distribution balances: payables +100.00, bank -98.00 and discount -2.00 sum to zero, and
    // row 4 carries Rent with no amount.
    h.distribution[0] = {Payables, m("100.00")};
    h.distribution[1] = {Bank, m("-98.00")};
    h.distribution[2] = {Discount, m("-2.00")};
    h.distribution[3] = {Rent, {}};
    h.amount = m("98.00");
    edit.cheque.lines = {line("A1", "100.00", "2.00")};
    return edit;
}

// The books a save is checked against: the supplier owes A1 (up to any amount the cases pay) and B2.
SaveLookups lookups()
{
    static const std::set<std::int64_t> chart{Payables, Bank, Discount, Rent};
    return {[](const std::string& code) { return code == "NORTH"; },
            [](std::int64_t account) { return chart.count(account) > 0; },
            [](const ChequeHeader&) {
                // A1 is owed 10,000,000.00, so any case's payment on A1 fits, and a refusal comes
                // from the case's own change.
                return ChequeBooks{{Payables, Bank, {Bank}},
                                   owingOf({{"A1", m("10000000.00")}, {"B2", m("50.00")}})};
            }};
}

TEST(ChequeEdit, ANegativeDiscountRaisesThePaymentAndAnAmountUsesItsSize)
{
    ChequeEdit edit;
    edit.cheque.lines = {line("A1", "100.00")};
    edit.cheque.header.amount = m("100.00");
    // A discount of -5.00 on a 100.00 line gives a payment of 100 - (-5) = 105, and the cheque
    // amount follows. Typing the amount 100.00 again then gives 95, 100 less the discount's size
    // of 5.
    edit.enterDiscount(0, m("-5.00"));
    EXPECT_EQ(edit.cheque.lines[0].payment, m("105.00"));
    EXPECT_EQ(edit.cheque.header.amount, m("105.00"));
    edit.enterAmount(0, m("100.00"));
    EXPECT_EQ(edit.cheque.lines[0].payment, m("95.00"));
    EXPECT_EQ(edit.cheque.header.amount, m("95.00"));
    EXPECT_TRUE(edit.linesChanged);
}

TEST(ChequeEdit, DeletingALineLowersTheAmountByItsPayment)
{
    ChequeEdit edit = supplierCheque();
    edit.cheque.lines.push_back(line("B2", "20.00"));
    edit.cheque.header.amount += m("20.00");
    // The amount drops from 98 + 20 = 118 by A1's payment of 98, leaving 20.
    edit.deleteLine(0);
    EXPECT_EQ(edit.cheque.header.amount, m("20.00"));
    EXPECT_EQ(editorWords(edit.cheque.header.amount, 10, Words)->text, " Twenty  Dollars");
    // Deleting B2 takes the amount to 20 - 20 = 0, and the words for 0 are the non-negotiable
    // text.
    edit.deleteLine(0);
    EXPECT_EQ(edit.cheque.header.amount, m("0.00"));
    EXPECT_EQ(editorWords(edit.cheque.header.amount, 10, Words)->text, "Non Negociable")
        << "a cheque of 0 is not negotiable, whichever step made it";
    EXPECT_TRUE(edit.cheque.lines.empty());
    EXPECT_TRUE(edit.linesChanged);
}

TEST(ChequeEdit, AnInvoiceIsPaidOnce)
{
    ChequeEdit edit = supplierCheque();
    edit.cheque.lines.push_back(line("B2", "50.00"));
    EXPECT_TRUE(edit.includes("A1"));
    EXPECT_TRUE(edit.includes("B2"));
    // The second argument is a row that is not counted, so B2 in row 1 does not find itself.
    EXPECT_FALSE(edit.includes("B2", 1)) << "a line does not include itself";
    EXPECT_FALSE(edit.includes("C3"));
}

TEST(ChequeEdit, TheRecomputeReplacesTypedAmounts)
{
    ChequeEdit edit = supplierCheque();
    edit.cheque.header.distribution[3].amount = m("7.00");
    // Typing 200.00 marks the lines changed, so the save recomputes the distribution from them:
    // payables 200, discount -2, bank -198. Rent's typed 7.00 is dropped to 0.
    edit.enterAmount(0, m("200.00"));
    ASSERT_FALSE(prepareSave(edit, false, lookups(), 10, Words));
    const auto& dist = edit.cheque.header.distribution;
    EXPECT_EQ(dist[0].amount, m("200.00"));
    EXPECT_EQ(dist[1].amount, m("-198.00"));
    EXPECT_EQ(dist[2].amount, m("-2.00"));
    EXPECT_EQ(dist[3].amount, m("0.00"));
    EXPECT_EQ(edit.cheque.header.amount, m("198.00"));
    EXPECT_EQ(edit.cheque.header.words, " One Hundred  and Ninety Eight Dollars");
}

TEST(ChequeEdit, TheFlagSurvivesASaveSoTheNextSaveRecomputesAgain)
{
    ChequeEdit edit = supplierCheque();
    edit.enterAmount(0, m("100.00"));
    ASSERT_FALSE(prepareSave(edit, false, lookups(), 10, Words));
    // After the first save, rent 1.00 and bank -99.00 still balance (100 - 99 - 2 + 1 = 0). The
    // second save recomputes anyway and puts rent back to 0.
    edit.cheque.header.distribution[3].amount = m("1.00");
    edit.cheque.header.distribution[1].amount = m("-99.00");
    ASSERT_FALSE(prepareSave(edit, false, lookups(), 10, Words));
    EXPECT_EQ(edit.cheque.header.distribution[3].amount, m("0.00"));
}

TEST(ChequeEdit, AChequeWithoutSupplierStopsOnTheDistributionPage)
{
    ChequeEdit edit;
    // Without a supplier, row 1 has no account. The recompute puts the lines' 75.00 on row 4 and
    // -75.00 on the bank. The first save stops with no message on the distribution page, and a
    // second save with the second argument true goes through.
    edit.cheque.header.distribution[0] = {0, {}};
    edit.cheque.header.distribution[1] = {Bank, {}};
    edit.cheque.header.distribution[3] = {Rent, {}};
    edit.cheque.lines = {line("R1", "75.00")};
    edit.cheque.header.amount = m("75.00");
    edit.linesChanged = true;
    const auto refusal = prepareSave(edit, false, lookups(), 10, Words);
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->message);
    EXPECT_EQ(refusal->focus, SaveFocus::DistributionPage);
    EXPECT_EQ(edit.cheque.header.distribution[3].amount, m("75.00"));
    EXPECT_EQ(edit.cheque.header.distribution[1].amount, m("-75.00"));
    EXPECT_FALSE(prepareSave(edit, true, lookups(), 10, Words)) << "saved from the page as it stands";
}

TEST(ChequeEdit, AtSaveTheAmountIsThePaymentsWhateverTheRunningTotal)
{
    ChequeEdit edit = supplierCheque();
    // The running amount of 150.00 is replaced by the lines' payments, 98.00. With language 21062
    // the words come out in French.
    edit.cheque.header.amount = m("150.00"); // a line edit was cancelled after its amount counted
    ASSERT_FALSE(prepareSave(edit, true, lookups(), 21062, Words));
    EXPECT_EQ(edit.cheque.header.amount, m("98.00"));
    EXPECT_EQ(edit.cheque.header.words, " Quatre-vingt- Dix-huit Dollars");
}

TEST(ChequeEdit, AnotherLanguageLeavesTheWords)
{
    ChequeEdit edit = supplierCheque();
    edit.cheque.header.words = "as before";
    // With language 7 the save keeps the words already on the cheque.
    ASSERT_FALSE(prepareSave(edit, true, lookups(), 7, Words));
    EXPECT_EQ(edit.cheque.header.words, "as before");
}

// A case with neither a message nor a focus expects the save to pass. `row` is the distribution
// row, counted from 1, that the refusal points to; for example, dist(e)[4] is row 5.
struct CheckCase {
    const char* name;
    std::function<void(ChequeEdit&)> change;
    std::optional<ChequeMessage> message;
    SaveFocus focus;
    int row;
};

// gtest prints the case's name alone when it reports a failing case.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(SaveChecks, StopAtTheFirstFault)
{
    ChequeEdit edit = supplierCheque();
    GetParam().change(edit);
    const auto refusal = prepareSave(edit, true, lookups(), 10, Words);
    if (!GetParam().message && GetParam().focus == SaveFocus::None) {
        EXPECT_FALSE(refusal);
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, GetParam().message);
    EXPECT_EQ(refusal->focus, GetParam().focus);
    EXPECT_EQ(refusal->row, GetParam().row);
}

auto& dist(ChequeEdit& e)
{
    return e.cheque.header.distribution;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveChecks,
    testing::Values(
        CheckCase{"Balanced", [](ChequeEdit&) {}, std::nullopt, SaveFocus::None, 0},
        CheckCase{"UnknownSupplier", [](ChequeEdit& e) { e.cheque.header.supplier = "GONE"; },
                  ChequeMessage::SupplierNotFound, SaveFocus::SupplierCode, 0},
        CheckCase{"UnknownAccountOnRowFive",
                  [](ChequeEdit& e) {
                      // The -1.00 on a line without an account keeps the cheque balanced. The
                      // unknown account 9999 on row 5 is refused first, before the missing account
                      // on row 6.
                      dist(e)[4] = {9999, m("1.00")};
                      dist(e)[5] = {0, m("-1.00")};
                  },
                  ChequeMessage::AccountNotFound, SaveFocus::DistributionAccount, 5},
        // Whatever route put it there (a line the program filled, a stored cheque), a control
        // account on a free line is refused at the save.
        CheckCase{"PayablesOnRowSevenWithoutSupplier",
                  [](ChequeEdit& e) {
                      // Payables moved to row 7 with 98.00 still balances against the bank's
                      // -98.00, so the only fault left is the control account on a free line.
                      e.cheque.header.supplier.clear();
                      e.cheque.lines.clear();
                      dist(e)[0].amount = {};
                      dist(e)[2].amount = {};
                      dist(e)[6] = {Payables, m("98.00")};
                  },
                  ChequeMessage::ControlAccount, SaveFocus::DistributionAccount, 7},
        CheckCase{"BankOnRowTen", [](ChequeEdit& e) { dist(e)[9] = {Bank, m("1.00")}; },
                  ChequeMessage::ControlAccount, SaveFocus::DistributionAccount, 10},
        CheckCase{"PayablesWithoutSupplier",
                  [](ChequeEdit& e) {
                      // Payables stays on row 1 with 100.00, so a cheque without a supplier is
                      // refused for it, with no field to focus.
                      e.cheque.header.supplier.clear();
                      e.cheque.lines.clear();
                  },
                  ChequeMessage::PayablesForNonSupplier, SaveFocus::None, 0},
        CheckCase{"AmountWithoutAccount", [](ChequeEdit& e) { dist(e)[1].account = 0; },
                  ChequeMessage::AccountMissing, SaveFocus::None, 0},
        CheckCase{"OffByOneCent", [](ChequeEdit& e) { dist(e)[3].amount = m("0.01"); },
                  ChequeMessage::OutOfBalance, SaveFocus::None, 0},
        CheckCase{"SupplierCheckedBeforeAccounts",
                  [](ChequeEdit& e) {
                      e.cheque.header.supplier = "GONE";
                      dist(e)[4] = {9999, m("1.00")};
                  },
                  ChequeMessage::SupplierNotFound, SaveFocus::SupplierCode, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChequeEdit, AnAmountTooLargeForWordsIsNotSaved)
{
    ChequeEdit edit = supplierCheque();
    edit.cheque.lines = {line("A1", "10000000.00")};
    // The cheque balances at 10,000,000.00, and the refusal comes from the words: it carries text
    // rather than a ChequeMessage.
    dist(edit)[0].amount = m("10000000.00");
    dist(edit)[1].amount = m("-10000000.00");
    dist(edit)[2].amount = {};
    const auto refusal = prepareSave(edit, true, lookups(), 10, Words);
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->text.isEmpty());
}

struct AccountCase {
    std::int64_t account;
    bool exists;
    std::optional<ChequeMessage> message;
};

TEST(ChequeEdit, FreeLinesRefuseUnknownAndControlAccounts)
{
    // Account 0 passes because it is no account. Rent passes, 9999 is unknown, and the bank and
    // payables accounts are control accounts.
    const AccountCase cases[] = {{0, false, std::nullopt},
                                 {Rent, true, std::nullopt},
                                 {9999, false, ChequeMessage::AccountNotFound},
                                 {Bank, true, ChequeMessage::ControlAccount},
                                 {Payables, true, ChequeMessage::ControlAccount}};
    for (const auto& c : cases)
        EXPECT_EQ(checkFreeAccount(c.account, Bank, Payables, c.exists), c.message) << c.account;
}

TEST(InvoicePicker, OffersInvoicesWhoseRowsSumAboveZero)
{
    const db::Date early(2026, 1, 5), late(2027, 6, 1);
    // A1's rows sum to 100 - 30 = 70 and it is offered. B2 sums to 0 and C3 to -10, so neither is
    // offered, while D4's 0.01 is. A1 keeps its first row's due date, reference and memo.
    const std::vector<SupplierRow> rows{
        {"A1", early, late, m("100.00"), "R1", "Spring order"}, {"A1", late, early, m("-30.00"), "PMT", "Part paid"},
        {"B2", early, early, m("50.00"), "", ""},                {"B2", early, early, m("-50.00"), "", ""},
        {"C3", early, early, m("-10.00"), "", ""},               {"D4", late, late, m("0.01"), "", ""}};
    const auto offered = openInvoices(rows);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].invoice, "A1");
    EXPECT_EQ(offered[0].amount, m("70.00"));
    EXPECT_EQ(offered[0].dueDate, late) << "the first row's dates";
    EXPECT_EQ(offered[0].reference, "R1") << "the first row's reference";
    EXPECT_EQ(offered[0].memo, "Spring order") << "the first row's memo";
    EXPECT_EQ(offered[1].invoice, "D4");
}

TEST(ChequeMessages, HaveTheirBoxKinds)
{
    EXPECT_EQ(boxKind(ChequeMessage::OutOfBalance), BoxKind::Plain);
    EXPECT_EQ(boxKind(ChequeMessage::SupplierNotFound), BoxKind::Information);
    // Language 21062 gives the French text of the message.
    EXPECT_EQ(chequeMessage(ChequeMessage::InvoiceAlreadyIncluded, 21062), "Cette facture a déjà été incluse.");
}

} // namespace
} // namespace tamdesk::cheques::test
