// Receipts and disbursements posted into company 1 and read back from its tables (and, on the data
// server, by the server itself). After every posting the books agree with themselves: its lines
// sum to zero, the subledger rows it wrote add up to the balance's change and to the control
// account's movement, and its bank items to its lines on the bank account.
#include "subledger/ReceiptPosting.h"
#include "subledger/SaleRules.h"

#include "SubledgerFixture.h"

#include "kit/core/LockWait.h"

#include "db/Table.h"
#include "l10n/Language.h"

#include <QProcess>
#include <QString>

#include <algorithm>

namespace tamdesk::subledger::test {
namespace {

using l10n::English;
using l10n::French;

// A distribution row with the amount on its debit side and the credit side left
// default-constructed. credit below is its mirror, with the amount on the credit side.
DistributionRow debit(std::int64_t account, const char* amount)
{
    return {account, money(amount), {}};
}
DistributionRow credit(std::int64_t account, const char* amount)
{
    return {account, {}, money(amount)};
}
// Its balance as shown is the one the books hold when it is posted (ReceiptPostingTest::post).
AppliedPayment paying(const char* invoice, const char* amount, const char* salesrep = "")
{
    // The shown balance is left empty here and is filled in by listedNow just before posting. The
    // sales rep defaults to empty, which is what the payables cases use.
    return {invoice, salesrep, money(amount), {}};
}

// The one date every entry built by receipt carries. The tests compare it against the dates
// written on lines, bank items, subledger rows and the party's record.
const db::Date ReceiptDate{2025, 2, 3};

// The code is ABC for receivables and NORTH for payables, matching the open rows SetUp lays out.
// The fixed memo reappears as the line description and the bank item's name. The default reference
// R100 is the one the first test checks on every line.
ReceiptEntry receipt(Side side, std::vector<AppliedPayment> payments, std::vector<DistributionRow> rows,
                     const char* reference = "R100")
{
    ReceiptEntry made;
    made.side = side;
    made.code = side == Side::Receivables ? "ABC" : "NORTH";
    made.reference = reference;
    made.date = ReceiptDate;
    made.memo = "February payment";
    made.payments = std::move(payments);
    made.rows = std::move(rows);
    return made;
}

// What one posting changed, read from the tables before and after it.
struct Movement {
    std::vector<RowValues> lines;     // gla rows added
    std::vector<RowValues> items;     // concil rows added
    std::vector<RowValues> rows;      // car (cap) rows added
    db::Money balanceChange;          // of the client (supplier)
    db::Money controlMovement;        // of the control account, signed as the subledger counts it
};

// Each test starts from the base fixture's books plus the open invoices from SetUp. post returns a
// refusal, while posted asserts the self-consistency of the books and returns what changed.
class ReceiptPostingTest : public SubledgerFixture {
protected:
    void SetUp() override
    {
        SubledgerFixture::SetUp();
        // When the base fixture has skipped the test, the open rows are not laid out and nothing
        // else runs.
        if (IsSkipped())
            return;
        // Open invoices: ABC's A1 (300.00, REP1) and B2 (200.00, REP2); NORTH's P1 (300.00).
        for (const auto& [invoice, amount, salesrep] :
             {std::tuple{"A1", "300.00", "REP1"}, std::tuple{"B2", "200.00", "REP2"}})
            layOutOpenRow("car",
                      {{"Car_client", "ABC"}, {"Car_invoice", invoice}, {"Car_date", db::Date(2025, 1, 10)},
                       {"Car_type", "1"}, {"Car_du_date", db::Date(2025, 2, 9)}, {"Car_amount", money(amount)},
                       {"Car_slsm", salesrep}});
        // NORTH's invoice is written without a due date or sales rep, unlike ABC's two.
        layOutOpenRow("cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "P1"}, {"Cap_date", db::Date(2025, 1, 10)},
                   {"Cap_type", "1"}, {"Cap_amount", money("300.00")}});
    }

    // The entry as its window would hand it now: each payment typed against its invoice's balance
    // as the books hold it.
    static ReceiptEntry listedNow(db::Database& books, ReceiptEntry entry)
    {
        // The entry is taken by value, so the caller's copy is untouched. Balances are read on the
        // same books handle the posting then uses. A second payment of an invoice therefore shows
        // what is left after the first, not the opening amount.
        for (AppliedPayment& payment : entry.payments)
            payment.shownBalance = invoiceBalance(books, entry.side, entry.code, payment.invoice);
        return entry;
    }

    // Runs inside withBooks. A SaleRefused thrown by postReceipt comes back as a value, and
    // nullopt means the entry was posted. Any other exception passes through untouched, which is
    // what the write-hook test relies on with EXPECT_THROW.
    std::optional<SaleRefused> post(const ReceiptEntry& entry, int language = English)
    {
        return withBooks([&](db::Database& books) -> std::optional<SaleRefused> {
            kitcore::ScriptedLockWait wait;
            try {
                postReceipt(books, listedNow(books, entry), language, wait);
            } catch (const SaleRefused& refused) {
                return refused;
            }
            return std::nullopt;
        });
    }

    const char* rowsTable(Side side) const { return side == Side::Receivables ? "car" : "cap"; }
    db::Money partyBalance(Side side) const
    {
        return side == Side::Receivables ? figure(client("ABC"), "Cli_current_bal")
                                         : figure(supplier("NORTH"), "Sup_current_bal");
    }
    // The Receivables or Payables account as period1 reports it. posted compares its change with
    // the party's balance change.
    db::Money controlBalance(Side side) const { return period1(side == Side::Receivables ? Receivables : Payables); }

    // Posts the entry, checks that the books agree with themselves, and gives what it changed.
    Movement posted(const ReceiptEntry& entry)
    {
        // Snapshots taken before posting, so the rows this posting added can be told apart from
        // earlier ones.
        const auto lines = table("gla"), items = table("concil"), rows = table(rowsTable(entry.side));
        const db::Money balance = partyBalance(entry.side), control = controlBalance(entry.side);
        // On a refusal the failure is recorded and an empty Movement is returned. Callers' size
        // checks then fail instead of reading rows that were never written.
        if (const auto refused = post(entry)) {
            ADD_FAILURE() << refused->message().toStdString();
            return {};
        }
        Movement moved;
        const std::string prefix = entry.side == Side::Receivables ? "Car_" : "Cap_";
        moved.lines = added(lines, table("gla"), "Gla_seq");
        moved.items = added(items, table("concil"), "Concil_seq");
        // The sequence column is Car_seq or Cap_seq, built from the same prefix as the amount
        // column.
        moved.rows = added(rows, table(rowsTable(entry.side)), prefix + "seq");
        moved.balanceChange = partyBalance(entry.side) - balance;
        const db::Money movedOnControl = controlBalance(entry.side) - control;
        // On payables the raw change is flipped before comparing. In the case paying P1 300.00
        // with a debit to Payables, NORTH's balance falls by 300.00 (balanceChange −300.00). The
        // check then needs the raw control change to have been +300.00, which the flip turns into
        // −300.00.
        moved.controlMovement = entry.side == Side::Receivables ? movedOnControl : -movedOnControl;

        db::Money linesTotal, bankLines, itemsTotal, rowsTotal;
        for (const auto& line : moved.lines) {
            linesTotal += line.at("Gla_amount").toMoney();
            // Only lines on the Bank account count toward bankLines, because the reconciliation
            // items must match those lines and not the whole entry.
            if (line.at("Gla_accnt").toInt() == Bank)
                bankLines += line.at("Gla_amount").toMoney();
        }
        for (const auto& item : moved.items)
            itemsTotal += item.at("Concil_montant").toMoney();
        for (const auto& row : moved.rows)
            rowsTotal += row.at(prefix + "amount").toMoney();
        // Line amounts are signed, so a balanced entry sums to zero.
        EXPECT_EQ(linesTotal, db::Money()) << "lines sum to zero";
        EXPECT_EQ(itemsTotal, bankLines) << "bank items = bank lines";
        // An entry not from a party touches no client or supplier, so only the two general checks
        // apply to it.
        if (!entry.notFromParty) {
            EXPECT_EQ(rowsTotal, moved.balanceChange) << "rows written = balance change";
            EXPECT_EQ(moved.balanceChange, moved.controlMovement) << "balance change = control movement";
        }
        return moved;
    }

    // The rows of `after` that are not in `before`, in the order they were written.
    static std::vector<RowValues> added(const std::vector<RowValues>& before, const std::vector<RowValues>& after,
                                        const std::string& sequence)
    {
        // A row counts as new only if no equal row, compared by every value, exists in before.
        // Sorting by the sequence column puts the new rows in write order, whatever order the
        // table read returns.
        std::vector<RowValues> made;
        for (const auto& row : after)
            if (std::find(before.begin(), before.end(), row) == before.end())
                made.push_back(row);
        std::sort(made.begin(), made.end(), [&](const RowValues& a, const RowValues& b) {
            return a.at(sequence).toInt() < b.at(sequence).toInt();
        });
        return made;
    }

    // The rows' types and amounts in cents, as "type amount" ("2 -300.00").
    static std::vector<std::string> typesAndAmounts(const std::vector<RowValues>& rows, const std::string& prefix)
    {
        std::vector<std::string> made;
        for (const auto& row : rows) {
            // The last two characters of the money's text are cut off, leaving the two-decimal
            // form the expected strings use, as in "2 -300.00".
            const std::string amount = row.at(prefix + "amount").toMoney().toString();
            made.push_back(row.at(prefix + "type").toText() + " " + amount.substr(0, amount.size() - 2));
        }
        return made;
    }
};

// A receipt paying both of ABC's invoices in full: two lines in journal 2, period 1, one bank item
// for the total, and one payment row of type 2 per invoice, in payment order.
TEST_F(ReceiptPostingTest, AReceiptAppliedToTwoInvoices)
{
    const Movement moved = posted(receipt(Side::Receivables, {paying("A1", "300.00", "REP1"), paying("B2", "200.00", "REP2")},
                                          {credit(Receivables, "500.00"), debit(Bank, "500.00")}));
    ASSERT_EQ(moved.lines.size(), 2u);
    for (const auto& line : moved.lines) {
        EXPECT_EQ(line.at("Gla_jrnl").toInt(), 2);
        EXPECT_EQ(line.at("Gla_period").toInt(), 1);
        EXPECT_EQ(line.at("Gla_reference").toText(), "R100");
        EXPECT_EQ(line.at("Gla_date").toDate(), ReceiptDate);
        EXPECT_EQ(line.at("Gla_desc").toText(), "February payment");
    }
    ASSERT_EQ(moved.items.size(), 1u);
    const RowValues& item = moved.items.front();
    EXPECT_EQ(item.at("Concil_type").toInt(), 1);
    EXPECT_EQ(item.at("Concil_reference").toText(), "R100");
    EXPECT_EQ(item.at("Concil_fou_cli_emp").toText(), "ABC");
    EXPECT_EQ(item.at("Concil_nom").toText(), "Acme Ltd");
    EXPECT_EQ(item.at("Concil_date").toDate(), ReceiptDate);
    EXPECT_EQ(item.at("Concil_montant").toMoney(), money("500.00"));
    EXPECT_FALSE(item.at("Concil_tag").toBool());

    ASSERT_EQ(moved.rows.size(), 2u);
    EXPECT_EQ(typesAndAmounts(moved.rows, "Car_"), (std::vector<std::string>{"2 -300.00", "2 -200.00"}));
    for (size_t i = 0; i < 2; ++i) {
        const RowValues& row = moved.rows[i];
        EXPECT_EQ(row.at("Car_client").toText(), "ABC");
        EXPECT_EQ(row.at("Car_invoice").toText(), i == 0 ? "A1" : "B2");
        EXPECT_EQ(row.at("Car_slsm").toText(), i == 0 ? "REP1" : "REP2");
        EXPECT_EQ(row.at("Car_ref").toText(), "R100");
        EXPECT_EQ(row.at("Car_date").toDate(), ReceiptDate);
        // Payment rows carry no due date. Difference rows do, as the next test checks.
        EXPECT_TRUE(row.at("Car_du_date").isNull());
        EXPECT_EQ(row.at("Car_memo").toText(), "February payment");
    }
    EXPECT_EQ(moved.balanceChange, money("-500.00"));
    const RowValues acme = client("ABC");
    EXPECT_EQ(acme.at("Cli_date_last_pmt").toDate(), ReceiptDate);
    EXPECT_TRUE(acme.at("Cli_nsf_date").isNull());
    // A1 is fully paid, so its balance as postings read it is zero.
    EXPECT_EQ(withBooks([](db::Database& books) { return invoiceBalance(books, Side::Receivables, "ABC", "A1"); }),
              db::Money());
    // The server holds 300.00 as 3000000 (scaled by 10000). It sees ABC's two opening rows
    // followed by the two negative payment rows.
    expectOnServer("car", "Car_amount", "Car_client", "ABC", {"3000000", "2000000", "-3000000", "-2000000"});
    // The client's balance is zero after a −500.00 change, so it stood at 500.00 before, which is
    // the sum of A1 and B2.
    expectOnServer("cli", "Cli_current_bal", "Cli_code", "ABC", {"0"});
    expectOnServer("concil", "Concil_montant", "Concil_fou_cli_emp", "ABC", {"5000000"});
}

// The control account's rows beyond the payments become one difference row: as each side's one
// moved side types it, and when both sides moved as a debit or a credit would move the balance
// (where the books would otherwise drift from the control account).
TEST_F(ReceiptPostingTest, WhatTheControlAccountMovesBeyondThePaymentsIsOneRow)
{
    // Every case runs in one fixture, so the books carry each case's postings into the next. Later
    // cases therefore pay invoices that earlier cases already paid.
    breaksBooksOnPurpose("pays the same invoices case after case, past what they owe");
    struct Case {
        const char* what;
        ReceiptEntry entry;
        std::vector<std::string> rows; // "type amount"
        const char* balanceChange;
        const char* differenceInvoice = "R100";
    };
    // A returned cheque is a negative payment of A1, with Receivables debited and Bank credited.
    // The nsf flag makes it a single type 2 row of +500.00 and sets the client's NSF date.
    ReceiptEntry nsf = receipt(Side::Receivables, {paying("A1", "-500.00", "REP1")},
                               {debit(Receivables, "500.00"), credit(Bank, "500.00")});
    nsf.nsf = true;
    // Worked example: in "receivables credited beyond the payments" the 600.00 credit exceeds the
    // 500.00 paid by 100.00, giving one type 5 row of −100.00. In "both sides of receivables, D =
    // 100, C = 600" the net credit is 500.00, exactly the payments, so no difference row appears.
    // With D = C = 100 and a 300.00 payment, the net is zero, so a type 4 row of +300.00 offsets
    // the payment.
    const Case cases[] = {
        {"a returned cheque", nsf, {"2 500.00"}, "500.00"},
        {"receivables credited beyond the payments",
         receipt(Side::Receivables, {paying("A1", "300.00", "REP1"), paying("B2", "200.00", "REP2")},
                 {credit(Receivables, "600.00"), debit(Bank, "500.00"), debit(Sales, "100.00")}),
         {"2 -300.00", "2 -200.00", "5 -100.00"}, "-600.00"},
        {"receivables debited with no payment", receipt(Side::Receivables, {}, {debit(Receivables, "80.00"), credit(Bank, "80.00")}),
         {"4 80.00"}, "80.00"},
        {"both sides of receivables, D = 100, C = 600",
         receipt(Side::Receivables, {paying("A1", "300.00", "REP1"), paying("B2", "200.00", "REP2")},
                 {credit(Receivables, "600.00"), debit(Receivables, "100.00"), debit(Bank, "500.00")}),
         {"2 -300.00", "2 -200.00"}, "-500.00"},
        {"both sides of receivables, D = C = 100, with a payment",
         receipt(Side::Receivables, {paying("A1", "300.00", "REP1")},
                 {debit(Receivables, "100.00"), credit(Receivables, "100.00"), debit(Bank, "300.00"), credit(Sales, "300.00")}),
         {"2 -300.00", "4 300.00"}, "0.00"},
        {"a disbursement paying one invoice", receipt(Side::Payables, {paying("P1", "300.00")}, {debit(Payables, "300.00"), credit(Bank, "300.00")}),
         {"2 -300.00"}, "-300.00"},
        {"payables debited beyond the payment",
         receipt(Side::Payables, {paying("P1", "200.00")}, {debit(Payables, "250.00"), credit(Bank, "250.00")}),
         {"2 -200.00", "4 -50.00"}, "-250.00"},
        {"a refund", receipt(Side::Payables, {paying("P1", "-40.00")}, {credit(Payables, "40.00"), debit(Bank, "40.00")}),
         {"2 40.00"}, "40.00"},
        {"payables credited with no payment", receipt(Side::Payables, {}, {credit(Payables, "90.00"), debit(Bank, "90.00")}),
         {"5 90.00"}, "90.00"},
        // On payables a debit lowers the balance: a fall is a debit note, a rise a credit note.
        {"both sides of payables, D = 600, C = 100",
         receipt(Side::Payables, {paying("P1", "300.00")},
                 {debit(Payables, "600.00"), credit(Payables, "100.00"), credit(Bank, "500.00")}),
         {"2 -300.00", "4 -200.00"}, "-500.00"},
        {"both sides of payables, D = C = 100, with a payment",
         receipt(Side::Payables, {paying("P1", "50.00")},
                 {debit(Payables, "100.00"), credit(Payables, "100.00"), credit(Bank, "50.00"), debit(Purchases, "50.00")}),
         {"2 -50.00", "5 50.00"}, "0.00"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReceiptEntry entry = c.entry;
        // Each case gets its own reference (R1, R2, …). Without this, a row of the same invoice,
        // type, date and reference as an earlier case's would be refused as already posted.
        entry.reference = "R" + std::to_string(++number);
        const Movement moved = posted(entry);
        const std::string prefix = entry.side == Side::Receivables ? "Car_" : "Cap_";
        EXPECT_EQ(typesAndAmounts(moved.rows, prefix), c.rows);
        EXPECT_EQ(moved.balanceChange, money(c.balanceChange));
        // Difference rows take the entry's reference as both invoice and reference, and the
        // receipt date as due date.
        for (const auto& row : moved.rows)
            if (row.at(prefix + "type").toText() != "2") {
                EXPECT_EQ(row.at(prefix + "invoice").toText(), entry.reference);
                EXPECT_EQ(row.at(prefix + "ref").toText(), entry.reference);
                EXPECT_EQ(row.at(prefix + "du_date").toDate(), ReceiptDate);
            }
        // Receivables post to journal 2 with bank item type 1, and payables to journal 4 with type
        // 2, in every case.
        for (const auto& line : moved.lines)
            EXPECT_EQ(line.at("Gla_jrnl").toInt(), entry.side == Side::Receivables ? 2 : 4);
        for (const auto& item : moved.items) {
            EXPECT_EQ(item.at("Concil_type").toInt(), entry.side == Side::Receivables ? 1 : 2);
            EXPECT_EQ(item.at("Concil_fou_cli_emp").toText(), entry.code);
        }
    }
    const RowValues acme = client("ABC");
    // Only the returned cheque sets this date. After an ordinary receipt it stays null, as the
    // first test shows.
    EXPECT_EQ(acme.at("Cli_nsf_date").toDate(), ReceiptDate); // the returned cheque only
    EXPECT_EQ(supplier("NORTH").at("Sup_date_last_pmt").toDate(), ReceiptDate);
    // The opening row's type 1 comes first, followed by the rows of the six payables cases in
    // order: 2; 2, 4; 2; 5; 2, 4; 2, 5.
    expectOnServer("cap", "Cap_type", "Cap_supplier", "NORTH", {"1", "2", "2", "4", "2", "5", "2", "4", "2", "5"});
}

// The entry lists a payment of A1, yet neither the client table nor the receivables rows change,
// because an entry not from a party writes no subledger rows.
TEST_F(ReceiptPostingTest, AReceiptNotFromAClientLeavesEveryClientAlone)
{
    const auto clients = table("cli");
    const auto subledger = table("car");
    ReceiptEntry other = receipt(Side::Receivables, {paying("A1", "300.00")}, {debit(Bank, "75.00"), credit(Sales, "75.00")});
    other.notFromParty = true;
    other.memo = "\nInterest on the deposit of the spring fair, paid by the bank";
    const Movement moved = posted(other);
    EXPECT_EQ(table("cli"), clients);
    EXPECT_EQ(table("car"), subledger);
    ASSERT_EQ(moved.items.size(), 1u);
    EXPECT_EQ(moved.items.front().at("Concil_fou_cli_emp").toText(), "");
    // The bank item's name is the first 40 characters of the memo, counting its leading newline
    // ("\n" plus 39).
    EXPECT_EQ(moved.items.front().at("Concil_nom").toText(), "\nInterest on the deposit of the spring f");
    for (const auto& line : moved.lines)
        EXPECT_EQ(line.at("Gla_desc").toText().substr(0, 9), "\nInterest");

    ReceiptEntry cheque = receipt(Side::Payables, {}, {credit(Bank, "20.00"), debit(Purchases, "20.00")});
    cheque.notFromParty = true;
    const Movement paid = posted(cheque);
    ASSERT_EQ(paid.items.size(), 1u);
    EXPECT_EQ(paid.items.front().at("Concil_type").toInt(), 2);
    // Crediting Bank by 20.00 gives a bank item of −20.00. With no memo change, the name falls
    // back to the entry's memo.
    EXPECT_EQ(paid.items.front().at("Concil_montant").toMoney(), money("-20.00"));
    EXPECT_EQ(paid.items.front().at("Concil_nom").toText(), "February payment");
}

// An empty memo, or one whose first line is empty, makes each line's description the client's
// name.
TEST_F(ReceiptPostingTest, AMemoStartingWithAnEmptyLineNamesTheClient)
{
    ReceiptEntry entry = receipt(Side::Receivables, {paying("A1", "10.00")}, {credit(Receivables, "10.00"), debit(Bank, "10.00")});
    entry.memo = "\nby cheque";
    for (const auto& line : posted(entry).lines)
        EXPECT_EQ(line.at("Gla_desc").toText(), "Acme Ltd");
    entry.memo = "";
    // A new reference is needed because a second A1 receipt on the same date and reference R100
    // would be refused as already posted.
    entry.reference = "R101";
    for (const auto& line : posted(entry).lines)
        EXPECT_EQ(line.at("Gla_desc").toText(), "Acme Ltd");
}

TEST_F(ReceiptPostingTest, EachSidePostsIntoItsOwnPeriod)
{
    // Receivables are set to period 3 and payables to period 0, so each side's lines must follow
    // its own setting, not a shared one.
    setControl({{"Ctrl_ar_period", 3}, {"Ctrl_ap_period", 0}});
    const db::Money opening = account(Payables).at("Glm_current14").toMoney();
    ASSERT_FALSE(post(receipt(Side::Payables, {paying("P1", "300.00")}, {debit(Payables, "300.00"), credit(Bank, "300.00")})));
    // Period 0 of payables lands in Glm_current14, and the 300.00 debit raises that figure by
    // exactly 300.00.
    EXPECT_EQ(account(Payables).at("Glm_current14").toMoney(), opening + money("300.00"));
    ASSERT_FALSE(post(receipt(Side::Receivables, {paying("A1", "300.00")}, {credit(Receivables, "300.00"), debit(Bank, "300.00")})));
    std::vector<std::pair<int, int>> journalsAndPeriods;
    for (const auto& line : table("gla"))
        journalsAndPeriods.emplace_back(int(line.at("Gla_jrnl").toInt()), int(line.at("Gla_period").toInt()));
    std::sort(journalsAndPeriods.begin(), journalsAndPeriods.end());
    // Sorted pairs: receivables' two lines in journal 2, period 3, then payables' two in journal
    // 4, period 0.
    EXPECT_EQ(journalsAndPeriods, (std::vector<std::pair<int, int>>{{2, 3}, {2, 3}, {4, 0}, {4, 0}}));
}

TEST_F(ReceiptPostingTest, RefusalsWriteNothingAndSayWhy)
{
    // These two postings set up the collisions below. TAKEN holds an A1 receipt row, and MEMO
    // holds a type 4 difference row from debiting Receivables with no payment.
    posted(receipt(Side::Receivables, {paying("A1", "100.00")}, {credit(Receivables, "100.00"), debit(Bank, "100.00")}, "TAKEN"));
    posted(receipt(Side::Receivables, {}, {debit(Receivables, "5.00"), credit(Bank, "5.00")}, "MEMO"));
    struct Case {
        const char* what;
        ReceiptEntry entry;
        int language;
        EntryField field;
        int row;
        const char* message;
    };
    const auto notFrom = [](ReceiptEntry entry) {
        entry.notFromParty = true;
        return entry;
    };
    const auto coded = [](ReceiptEntry entry, const char* code) {
        entry.code = code;
        return entry;
    };
    // Rows are numbered from 1, with 0 when the refusal concerns a header field. Worked example:
    // in "balanced only before rounding to cents", 0.125 + 0.125 equals 0.25, but each debit is
    // rounded to cents on its own, so the rounded debits no longer match the 0.25 credit. In "a
    // payment already posted", B2's zero payment is row 1 and raises nothing, so A1 at row 2 is
    // named. With B2 at rows 1–2 and A1 at rows 3–4, B2's second payment at row 2 is the earliest
    // repeat.
    const Case cases[] = {
        {"no reference", receipt(Side::Receivables, {}, {debit(Bank, "1.00"), credit(Sales, "1.00")}, " "), English,
         EntryField::Reference, 0, "Please enter a reference"},
        {"no reference, payables in French", receipt(Side::Payables, {}, {credit(Bank, "1.00"), debit(Purchases, "1.00")}, ""),
         French, EntryField::Reference, 0, "Vous devez entrer une référence"},
        {"out of balance, a row without account counted",
         receipt(Side::Receivables, {}, {debit(Bank, "1.00"), credit(Sales, "1.00"), debit(0, "2.00")}), English,
         EntryField::RowAccount, 1, "The total debits do not equal total credits."},
        {"out of balance, payables", receipt(Side::Payables, {}, {credit(Bank, "1.00"), debit(Purchases, "1.01")}), English,
         EntryField::RowAccount, 1, "The total debits do not balance with total credits."},
        {"balanced only before rounding to cents",
         receipt(Side::Receivables, {}, {debit(Bank, "0.125"), debit(Bank, "0.125"), credit(Sales, "0.25")}), English,
         EntryField::RowAccount, 1, "The total debits do not equal total credits."},
        {"receivables not from a client", notFrom(receipt(Side::Receivables, {}, {debit(Bank, "1.00"), credit(Receivables, "1.00")})),
         English, EntryField::RowAccount, 2, "You cannot post to an A/R account when the receipt is not from a client."},
        {"payables not to a supplier", notFrom(receipt(Side::Payables, {}, {credit(Bank, "1.00"), debit(Payables, "1.00")})),
         French, EntryField::RowAccount, 2,
         "Vous ne pouvez pas affecter un compte payable en faisant un déboursé sans fournisseur. "},
        {"a row of 100.00 without account",
         receipt(Side::Receivables, {}, {debit(Bank, "100.00"), credit(0, "100.00")}), English, EntryField::RowAccount, 2,
         "Row 2 carries an amount but no account."},
        {"a missing account", receipt(Side::Receivables, {}, {debit(Bank, "100.00"), credit(9999, "100.00")}), English,
         EntryField::RowAccount, 2, "Row 2: the account 9999 does not exist."},
        {"an unknown client", coded(receipt(Side::Receivables, {}, {debit(Bank, "1.00"), credit(Receivables, "1.00")}), "ZZZ"),
         English, EntryField::Code, 0, "The client entered does not exist."},
        {"an unknown supplier", coded(receipt(Side::Payables, {}, {credit(Bank, "1.00"), debit(Payables, "1.00")}), "ZZZ"),
         French, EntryField::Code, 0, "Le fournisseur n'existe pas."},
        {"a payment already posted",
         receipt(Side::Receivables, {paying("B2", "0"), paying("A1", "100.00")},
                 {credit(Receivables, "100.00"), debit(Bank, "100.00")}, "TAKEN"),
         English, EntryField::Invoice, 2, "Invoice A1 already has a row of type \"Receipt\" of this date and reference."},
        {"one invoice paid twice",
         receipt(Side::Receivables, {paying("A1", "10.00"), paying("A1", "20.00")},
                 {credit(Receivables, "30.00"), debit(Bank, "30.00")}),
         French, EntryField::Invoice, 2, "La facture A1 a déjà une ligne de type « Recette » de cette date et de cette référence."},
        {"two invoices each paid twice: the earliest payment paying again is named",
         receipt(Side::Receivables, {paying("B2", "1.00"), paying("B2", "2.00"), paying("A1", "3.00"), paying("A1", "4.00")},
                 {credit(Receivables, "10.00"), debit(Bank, "10.00")}),
         English, EntryField::Invoice, 2, "Invoice B2 already has a row of type \"Receipt\" of this date and reference."},
        {"a difference row already posted",
         receipt(Side::Receivables, {}, {debit(Receivables, "7.00"), credit(Bank, "7.00")}, "MEMO"), English,
         EntryField::Reference, 0, "Invoice MEMO already has a row of type \"Debit\" of this date and reference."},
    };
    // A snapshot of every table. Each refused case must leave it exactly as it was.
    const auto before = everything();
    for (const Case& c : cases) {
        const auto refused = post(c.entry, c.language);
        if (!refused) {
            ADD_FAILURE() << c.what << " was posted";
            // A case that was wrongly posted skips its remaining checks. Its writes then show up
            // as differences in later cases' comparisons.
            continue;
        }
        EXPECT_EQ(refused->message(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(refused->field(), c.field) << c.what;
        EXPECT_EQ(refused->row(), c.row) << c.what;
        EXPECT_EQ(everything(), before) << c.what;
    }
}

TEST_F(ReceiptPostingTest, APostingStoppedAfterItsFirstWriteLeavesTheBooksAsBefore)
{
    const auto before = everything();
    // The hook receives a write count and throws once the first write is done. post catches only
    // SaleRefused, so the runtime_error reaches the test.
    ledger::setAfterWriteHook([](int written) {
        if (written == 1)
            throw std::runtime_error("stopped after the first write");
    });
    const ReceiptEntry entry =
        receipt(Side::Receivables, {paying("A1", "300.00", "REP1")}, {credit(Receivables, "300.00"), debit(Bank, "300.00")});
    EXPECT_THROW(post(entry), std::runtime_error);
    // The hook is cleared before the check, so the final posting runs uninterrupted. That posting
    // shows the same entry still posts once the earlier attempt has been undone.
    ledger::setAfterWriteHook({});
    EXPECT_EQ(everything(), before);
    posted(entry);
}

TEST_F(ReceiptPostingTest, APaymentKeyTakenInsideTheTransactionRefusesThePosting)
{
    // A payment row of the same key written after the posting checked it, before its own rows: the
    // first payment's, or the second's once the first payment row is written.
    struct Case {
        const char* invoice;
        int row;
    };
    // A1 with row 1 puts the conflicting row ahead of the first payment's own row. B2 with row 2
    // puts it ahead of the second payment's row, after A1's row is already written.
    for (const Case& c : {Case{"A1", 1}, Case{"B2", 2}}) {
        const auto before = everything();
        withBooks([&](db::Database& books) {
            const ReceiptEntry entry =
                listedNow(books, receipt(Side::Receivables, {paying("A1", "300.00"), paying("B2", "200.00")},
                                         {credit(Receivables, "500.00"), debit(Bank, "500.00")}));
            ledger::setAfterWriteHook([&](int written) {
                if (written == 1)
                    db::Table(books, "car").insert({"ABC", c.invoice, "R100", ReceiptDate, "2", db::Value(), db::Value(),
                                                    money("-1.00")});
            });
            kitcore::ScriptedLockWait wait;
            try {
                postReceipt(books, entry, English, wait);
                ADD_FAILURE() << "a second payment of " << c.invoice << " was posted";
            } catch (const SaleRefused& refused) {
                EXPECT_EQ(refused.message().toStdString(), "Invoice " + std::string(c.invoice)
                                                               + " already has a row of type \"Receipt\" of this date and reference.");
                EXPECT_EQ(refused.field(), EntryField::Invoice);
                EXPECT_EQ(refused.row(), c.row);
            }
            // The hook is cleared after both the refused and the wrongly posted outcomes, before
            // the next case installs its own.
            ledger::setAfterWriteHook({});
            return 0;
        });
        // The test expects the inserted row to be undone along with everything the posting wrote.
        EXPECT_EQ(everything(), before) << c.invoice;
    }
}

// The other workstation's run: its exit code, or -1 when it was killed.
int helperRun(const QStringList& arguments)
{
    // Runs the SALE_HELPER program with its error output forwarded, waiting up to 60 seconds. A
    // run that did not end normally reports −1 whatever its exit code.
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(SALE_HELPER), arguments);
    EXPECT_TRUE(helper.waitForFinished(60000));
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

TEST_F(ReceiptPostingTest, AWorkstationKilledAfterTheFirstWriteLeavesTheBooksAsBefore)
{
    const QString folder = QString::fromStdString(company().string());
    const auto before = everything();
    // With "die", the helper is expected to end abnormally after its first write, and the books
    // must show nothing of that posting.
    EXPECT_EQ(helperRun({"receipt", folder, "ABC", "A1", "300.00", "die"}), -1);
    EXPECT_EQ(everything(), before);

    EXPECT_EQ(helperRun({"receipt", folder, "ABC", "A1", "300.00"}), 0); // nothing left locked
    // The balance falls from 500.00 by the 300.00 paid on A1.
    EXPECT_EQ(figure(client("ABC"), "Cli_current_bal"), money("200.00"));
    // The server sees the two opening rows plus one −300.00 payment row. The killed run left no
    // row behind.
    expectOnServer("car", "Car_amount", "Car_client", "ABC", {"3000000", "2000000", "-3000000"});
}

} // namespace
} // namespace tamdesk::subledger::test
