// The one check of a cheque that the editor's save and the printing run share: the accounts its
// lines may use, and what its invoice lines may pay against what the supplier owes.
#include "cheques/ChequeRules.h"

#include "ChequeTestValues.h"

#include "l10n/Language.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace tamdesk::cheques::test {
namespace {

// Checks withinBalance, chequeFault and takePaid on cheques built in memory. supplierCheque makes
// a supplier's cheque whose first three distribution lines sum to zero, and owingOf gives what the
// supplier stands at per invoice and in total. A case may change one distribution line or the
// amount, then compares the message chequeFault returns in the language passed, with empty meaning
// accepted. Accounts names the payables account, the company bank account and the accounts counted
// as bank accounts, Bank and Savings; PettyCash is not among them. The messages show Payables as
// 2100, Bank as 1010 and Rent as 5200.
constexpr std::int64_t Savings = 1030, PettyCash = 1020;
const ChequeAccounts Accounts{Payables, Bank, {Bank, Savings}};

// A supplier's cheque of `amount` paying `lines`, its payables line their sum.
RunCheque supplierCheque(const char* amount, std::vector<std::pair<const char*, const char*>> lines)
{
    RunCheque cheque;
    cheque.header.supplier = "NORTH";
    cheque.header.amount = m(amount);
    for (const auto& [invoice, paid] : lines) {
        cheque.lines.push_back({invoice, m(paid)});
        // Payables takes the sum of what the lines pay.
        cheque.header.distribution[0].amount += m(paid);
    }
    cheque.header.distribution[0].account = Payables;
    cheque.header.distribution[1] = {Bank, -m(amount)};
    // The discount takes amount minus that sum, which balances the three lines. For example, 98.00
    // paying Q1 100.00 gives 100.00, -98.00 and -2.00.
    cheque.header.distribution[2] = {Discount, m(amount) - cheque.header.distribution[0].amount};
    return cheque;
}

// NORTH owes Q1 100.00 and R1 50.00, has paid P1 80.00 of 100.00 and S1 in full, and has a credit
// C1 of 30.00.
SupplierOwing owing()
{
    // Balances per invoice, with P1's payment already netted to 20.00; the supplier's total is
    // their sum, 140.00.
    return owingOf(
        {{"Q1", m("100.00")}, {"R1", m("50.00")}, {"P1", m("20.00")}, {"S1", m("0.00")}, {"C1", m("-30.00")}});
}

// A line must have the balance's sign and be no larger in size; a 0.00 balance accepts only 0.00.
// With 100.00 owed, 40.00 and 100.00 pass. With 70.00 owed, -30.00 fails. With a -20.00 credit,
// -15.00 passes, and 40.00 fails on a -15.00 credit.
TEST(ChequeRules, ALinePaysNoMoreThanItsInvoiceOwesAndTakesNoMoreThanItsCredit)
{
    struct Case {
        const char* what;
        const char* balance;
        const char* paid;
        bool allowed;
    } cases[] = {
        {"owed as listed", "100.00", "100.00", true},
        {"a part", "100.00", "40.00", true},
        {"a cent too much", "99.99", "100.00", false},
        {"settled", "0.00", "100.00", false},
        {"a payment given back on an invoice owed", "70.00", "-30.00", false},
        {"a payment given back on a settled invoice", "0.00", "-30.00", false},
        {"a credit taken", "-15.00", "-15.00", true},
        {"a part of a credit", "-20.00", "-15.00", true},
        {"more than the credit", "-10.00", "-15.00", false},
        {"a payment on a credit", "-15.00", "40.00", false},
        {"nothing on nothing", "0.00", "0.00", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withinBalance(m(c.balance), m(c.paid)), c.allowed) << c.what;
}

TEST(ChequeRules, ACheckedChequeSaysWhyItIsRefused)
{
    // Returns a change that overwrites one distribution line, account and amount together.
    const auto on = [](std::size_t line, std::int64_t account, const char* amount) {
        return [=](RunCheque& cheque) { cheque.header.distribution.at(line) = {account, m(amount)}; };
    };
    struct Case {
        const char* what;
        RunCheque cheque;
        std::function<void(RunCheque&)> change;
        const char* why; // empty: accepted
    } cases[] = {
        {"paying what is owed", supplierCheque("100.00", {{"Q1", "100.00"}}), {}, ""},
        {"its credit taken", supplierCheque("70.00", {{"Q1", "100.00"}, {"C1", "-30.00"}}), {}, ""},
        {"an advance beyond its lines", supplierCheque("100.00", {{"Q1", "50.00"}}), on(0, Payables, "100.00"), ""},
        {"with a discount", supplierCheque("98.00", {{"Q1", "100.00"}}), {}, ""},
        {"an expense paid beside", supplierCheque("130.00", {{"Q1", "100.00"}}), on(3, Rent, "30.00"), ""},
        {"a first line on an expense", supplierCheque("100.00", {{"Q1", "100.00"}}), on(0, Rent, "100.00"),
         "its first line is on account 5200, not on the payables account 2100, which a supplier's cheque pays its "
         "invoices on."},
        {"the payables account again", supplierCheque("100.00", {{"Q1", "100.00"}}), on(9, Payables, "0.01"),
         "line 10 is on the payables account 2100, which only a supplier's first line may use."},
        {"a bank line on another account", supplierCheque("100.00", {{"Q1", "100.00"}}), on(1, Savings, "-100.00"),
         "its bank line is on account 1030, not on the company's bank account 1010; open it in the cheque editor and "
         "save it again."},
        {"a second bank account", supplierCheque("0.00", {{"Q1", "100.00"}}), on(3, Savings, "-100.00"),
         "line 4 is on the bank account 1030: a cheque pays out of its bank line alone."},
        {"paid out of petty cash", supplierCheque("0.00", {{"Q1", "100.00"}}), on(4, PettyCash, "-100.00"),
         "its lines 4 to 10 come to -100.00: what a cheque settles leaves through its bank line, not through other "
         "accounts."},
        {"an amount that is not the bank line", supplierCheque("100.00", {{"Q1", "100.00"}}),
         [](RunCheque& c) { c.header.amount = m("90.00"); },
         "its amount is not what its bank line pays; open it in the cheque editor and save it again."},
        {"an invoice the supplier does not have", supplierCheque("10.00", {{"Z9", "10.00"}}), {},
         "it pays 10.00 on invoice Z9, which supplier NORTH does not have."},
        {"a payment row alone", supplierCheque("20.00", {{"Q1", "100.00"}, {"P1", "-80.00"}}), {},
         "it pays -80.00 on invoice P1 of supplier NORTH, which stands at 20.00: a line pays no more than its "
         "invoice owes and takes no more than its credit."},
        {"lines beyond the payables line", supplierCheque("50.00", {{"Q1", "100.00"}}),
         [](RunCheque& c) {
             // Payables falls to 50.00 while the lines pay 100.00 on invoices; payables may exceed
             // the lines, as the advance case shows, but not fall short.
             c.header.distribution[0].amount = m("50.00");
             c.header.distribution[2].amount = {};
         },
         "its lines pay 100.00 on invoices and its payables line only 50.00."},
    };
    for (Case& c : cases) {
        if (c.change)
            c.change(c.cheque);
        EXPECT_EQ(chequeFault(c.cheque, Accounts, owing(), l10n::English).value_or("").toStdString(), c.why) << c.what;
    }
}

// A supplier's cheques are checked one after the other against what the earlier ones leave: two
// cheques may not pay one invoice twice, nor pay the supplier more than it owes, its credits taken.
TEST(ChequeRules, EachChequeIsCheckedAgainstWhatTheEarlierOnesLeave)
{
    // Q1 100.00 less C1's 30.00 credit: the supplier stands at 70.00 in all.
    SupplierOwing left = owingOf({{"Q1", m("100.00")}, {"C1", m("-30.00")}});
    const RunCheque first = supplierCheque("60.00", {{"Q1", "60.00"}});
    ASSERT_FALSE(chequeFault(first, Accounts, left, l10n::English));
    // Lowers Q1 and the total by the 60.00 paid, so later cheques meet 40.00 on Q1 and 10.00 in
    // all.
    takePaid(first, left);
    EXPECT_EQ(left.invoices.at("Q1"), m("40.00"));
    EXPECT_EQ(left.balance, m("10.00")) << "70.00 owed, its credit taken, less 60.00";
    EXPECT_EQ(chequeFault(supplierCheque("60.00", {{"Q1", "60.00"}}), Accounts, left, l10n::English)
                  .value_or("")
                  .toStdString(),
              "it pays 60.00 on invoice Q1 of supplier NORTH, which stands at 40.00: a line pays no more than its "
              "invoice owes and takes no more than its credit.");
    // 40.00 fits what Q1 still owes but exceeds the 10.00 total, so the refusal asks for the
    // credits.
    EXPECT_EQ(chequeFault(supplierCheque("40.00", {{"Q1", "40.00"}}), Accounts, left, l10n::English)
                  .value_or("")
                  .toStdString(),
              "its lines pay 40.00 and supplier NORTH owes 10.00 in all, its credits taken: put its credits on the "
              "cheque.");
    // Paying Q1 40.00 and taking C1's -30.00 nets to 10.00, exactly what is left.
    EXPECT_FALSE(chequeFault(supplierCheque("10.00", {{"Q1", "40.00"}, {"C1", "-30.00"}}), Accounts, left,
                             l10n::English));
}

TEST(ChequeRules, AChequeWithoutSupplierMovesMoneyThroughTheBank)
{
    // With no supplier, the bank pays 75.00 out to Rent, checked against an empty owing.
    RunCheque rent;
    rent.header.amount = m("75.00");
    rent.header.distribution[1] = {Bank, m("-75.00")};
    rent.header.distribution[3] = {Rent, m("75.00")};
    EXPECT_FALSE(chequeFault(rent, Accounts, {}, l10n::English));
    RunCheque nothing;
    // A zero bank line while money moves from PettyCash to Rent is refused; the French call shows
    // the message follows the language passed.
    nothing.header.distribution[1] = {Bank, {}};
    nothing.header.distribution[3] = {PettyCash, m("-75.00")};
    nothing.header.distribution[4] = {Rent, m("75.00")};
    EXPECT_EQ(chequeFault(nothing, Accounts, {}, l10n::French).value_or("").toStdString(),
              "il ne paie rien par la banque, mais ses lignes déplacent de l'argent : un chèque à un bénéficiaire qui "
              "n'est pas un fournisseur paie par la banque.");
    // Moving the 75.00 onto the payables account is refused for a cheque without a supplier.
    rent.header.distribution[0] = {Payables, m("75.00")};
    rent.header.distribution[3].amount = {};
    EXPECT_EQ(chequeFault(rent, Accounts, {}, l10n::English).value_or("").toStdString(),
              "line 1 is on the payables account 2100, which only a supplier's first line may use.");
}

} // namespace
} // namespace tamdesk::cheques::test
