// Sales, purchases and memos posted into company 1 and read back from its tables (and, on the data
// server, by the server itself): what reaches the ledger, the client or supplier and the subledger,
// what is refused before anything is written, and a posting that fails after its first write.
#include "subledger/SalePosting.h"
#include "subledger/PartyRecord.h"
#include "subledger/SaleRules.h"

#include "SubledgerFixture.h"

#include "kit/core/LockWait.h"
#include "ledger/PostingWriter.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/RecordLock.h"
#include "db/Table.h"
#include "l10n/Language.h"
#include "ui/SilentAbort.h"

#include "PeerProcess.h"
#include "WaitWhile.h"

#include <QProcess>
#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tamdesk::subledger::test {
namespace {

using l10n::English;
using l10n::French;

// The braces follow SaleRow's order of account, description, debit and credit, so
// debit(Receivables, "115.00") fills the debit with 115.00 and leaves the credit an empty Money.
SaleRow debit(std::int64_t account, const char* amount, std::string description = {})
{
    return {account, std::move(description), money(amount), {}};
}
// Mirrors debit: the amount goes to the credit and the debit stays empty, so credit(Sales,
// "30.00") posts as a credit of 30.00.
SaleRow credit(std::int64_t account, const char* amount, std::string description = {})
{
    return {account, std::move(description), {}, money(amount)};
}

// Rows whose description is the account's own, as the entry form loads them.
const char* described(std::int64_t account)
{
    // Only the five accounts the fixture names have a description here, so a row built through
    // loaded carries its account's text just as the entry form would show it.
    switch (account) {
    case Bank: return "Bank - operating account";
    case Receivables: return "Accounts receivable";
    case Payables: return "Accounts payable";
    case Sales: return "Sales";
    case Purchases: return "Purchases";
    }
    // Any other account, such as 0 or 9999 in the refusal cases, gets an empty description.
    return "";
}
// The row is taken by value and its description overwritten, so any text given to debit or credit
// is lost here; tests that want another text set rows[i].description after entry has built the
// entry.
SaleRow loaded(SaleRow row)
{
    row.description = described(row.account);
    return row;
}

// Builds entries as the entry form would fill them and posts them, each through its own connection
// to company(), so one posting shares no state with the next except what the tables hold.
class SalePostingTest : public SubledgerFixture {
protected:
    // The refusal, or nothing when the entry was posted.
    std::optional<SaleRefused> post(const SaleEntry& entry, int language = English)
    {
        // A fresh owner and connection per call, opened on the company folder, so each posting
        // starts with no open datasets or locks left from an earlier one.
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        kitcore::ScriptedLockWait wait;
        // Only SaleRefused is caught: any other exception, such as the runtime_error of an
        // after-write hook, reaches the caller, which the stopped-posting test relies on with
        // EXPECT_THROW.
        try {
            postSale(books, entry, language, wait);
        } catch (const SaleRefused& refused) {
            // The refusal is copied out so the caller can still compare its message, field and row
            // after the connection here is gone.
            return refused;
        }
        return std::nullopt;
    }
    // FAIL() returns from this helper only, so the calling test goes on after a refused posting
    // with the refusal's message already recorded.
    void posted(const SaleEntry& entry)
    {
        if (const auto refused = post(entry))
            FAIL() << refused->message().toStdString();
    }

    // The refusal of `entry` through `books`, or nothing when it was posted, posted while another
    // workstation (`theirs`) holds row `heldId` of `heldTable`: at the posting's first pause it runs
    // `meanwhile`, then lets the row go. Fails the test when the posting does not wait.
    static std::optional<SaleRefused> postAfterWaiting(db::Database& books, const SaleEntry& entry,
                                                       db::Database& theirs, const char* heldTable,
                                                       std::int64_t heldId, const std::function<void()>& meanwhile)
    {
        // The row is locked through the other connection before the posting starts, so the
        // posting's attempt to take it meets the lock and pauses.
        std::optional<db::RecordLock> held = theirs.lockRecord(heldTable, heldId);
        // At a pause, meanwhile runs while the row is still held, and only then is the lock
        // released; the posting therefore resumes only after the other workstation's change is in
        // place.
        tamdesk::test::WaitWhile wait([&] {
            meanwhile();
            held.reset();
        });
        // The refusal is kept rather than returned from inside the catch so the check on pauses
        // below runs whether the posting was refused or went through.
        std::optional<SaleRefused> refusal;
        try {
            postSale(books, entry, English, wait);
        } catch (const SaleRefused& refused) {
            refusal = refused;
        }
        // No recorded pause means the posting never met the held row, so the case would not have
        // tested waiting at all.
        EXPECT_FALSE(wait.pauses().empty()) << "the posting did not wait";
        return refusal;
    }

    // Every entry gets the same dates, 20/01/2025 with its due date 19/02/2025, and each row
    // passes through loaded so it carries its account's own description.
    static SaleEntry entry(Side side, RowType type, const char* code, const char* invoice, std::vector<SaleRow> rows)
    {
        SaleEntry made;
        made.side = side;
        made.type = type;
        made.code = code;
        made.invoice = invoice;
        made.date = {2025, 1, 20};
        made.dueDate = {2025, 2, 19};
        for (SaleRow& row : rows)
            made.rows.push_back(loaded(std::move(row)));
        return made;
    }
    // A balanced sale: the receivables control debited and Sales credited by the same amount.
    static SaleEntry sale(const char* code, const char* invoice, const char* amount)
    {
        return entry(Side::Receivables, RowType::Sale, code, invoice, {debit(Receivables, amount), credit(Sales, amount)});
    }
    // Memos here are always for client ABC; the reference is set after entry because entry leaves
    // it at its default.
    static SaleEntry receivablesMemo(RowType type, const char* invoice, const char* reference, SaleRow control, SaleRow other)
    {
        SaleEntry made = entry(Side::Receivables, type, "ABC", invoice, {std::move(control), std::move(other)});
        made.reference = reference;
        return made;
    }
    // A balanced purchase from supplier NORTH: Payables credited and Purchases debited by the same
    // amount.
    static SaleEntry purchase(const char* invoice, const char* amount)
    {
        return entry(Side::Payables, RowType::Sale, "NORTH", invoice, {credit(Payables, amount), debit(Purchases, amount)});
    }

};

TEST_F(SalePostingTest, ASaleReachesTheLedgerTheClientAndTheSubledger)
{
    // The figures are read before posting so the checks below test how far they move, not the
    // fixture's starting values.
    const db::Money receivables = period1(Receivables), sales = period1(Sales);
    SaleEntry entry = sale("ABC", "100", "115.00");
    // An empty memo lets the line description fall back to the client's name, which is why each
    // line below reads "Acme Ltd".
    entry.memo = "";
    posted(entry);

    const auto lines = table("gla");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.at("Gla_jrnl").toInt(), 1);
        EXPECT_EQ(line.at("Gla_period").toInt(), 1);
        EXPECT_EQ(line.at("Gla_reference").toText(), "100");
        EXPECT_EQ(line.at("Gla_date").toDate(), db::Date(2025, 1, 20));
        EXPECT_EQ(line.at("Gla_desc").toText(), "Acme Ltd");
        // A debit is stored positive and a credit negative: the receivables line gets +115.00 and
        // the sales line -115.00.
        EXPECT_EQ(line.at("Gla_amount").toMoney(),
                  line.at("Gla_accnt").toInt() == Receivables ? money("115.00") : money("-115.00"));
    }
    EXPECT_EQ(period1(Receivables), receivables + money("115.00"));
    EXPECT_EQ(period1(Sales), sales - money("115.00"));

    const RowValues acme = client("ABC");
    EXPECT_EQ(figure(acme, "Cli_current_bal"), money("115.00"));
    EXPECT_EQ(figure(acme, "Cli_last_sale"), money("115.00")); // replaced
    // The month and year totals add 115.00 to what the fixture holds, 200.00 + 115.00 = 315.00 and
    // 3000.00 + 115.00 = 3115.00, while the last sale is replaced outright.
    EXPECT_EQ(figure(acme, "Cli_sales_mth"), money("315.00"));
    EXPECT_EQ(figure(acme, "Cli_sales_ytd"), money("3115.00"));
    EXPECT_EQ(acme.at("Cli_date_last_sale").toDate(), db::Date(2025, 1, 20));

    const auto rows = table("car");
    ASSERT_EQ(rows.size(), 1u);
    const RowValues& row = rows.front();
    EXPECT_EQ(row.at("Car_client").toText(), "ABC");
    EXPECT_EQ(row.at("Car_invoice").toText(), "100");
    // A sale row has no reference and is typed "1"; its taxes stay zero because the entry carries
    // no tax rows.
    EXPECT_EQ(row.at("Car_ref").toText(), "");
    EXPECT_EQ(row.at("Car_type").toText(), "1");
    EXPECT_EQ(row.at("Car_date").toDate(), db::Date(2025, 1, 20));
    EXPECT_EQ(row.at("Car_du_date").toDate(), db::Date(2025, 2, 19));
    EXPECT_EQ(row.at("Car_amount").toMoney(), money("115.00"));
    EXPECT_EQ(row.at("Car_slsm").toText(), "REP1");
    EXPECT_EQ(row.at("Car_pro_tax").toMoney(), db::Money());
    EXPECT_EQ(row.at("Car_fed_tax").toMoney(), db::Money());

    // The same values read by the data server itself, in its integer form: 115.00 reads as
    // 1150000.
    expectOnServer("car", "Car_amount", "Car_client", "ABC", {"1150000"});
    expectOnServer("cli", "Cli_current_bal", "Cli_code", "ABC", {"1150000"});
}

TEST_F(SalePostingTest, ACreditMemoLowersTheBalanceAndCanSettleTheInvoice)
{
    posted(sale("ABC", "100", "100.00"));
    // A credit memo of 20.00 against invoice 100, the control account credited and Sales debited.
    posted(receivablesMemo(RowType::Credit, "100", "CM1", credit(Receivables, "20.00"), debit(Sales, "20.00")));

    const auto rows = table("car");
    ASSERT_EQ(rows.size(), 2u);
    const RowValues& memo = rows.back();
    // A credit memo is typed "5" and stored negative, so the invoice's rows add up to 100.00 -
    // 20.00 = 80.00.
    EXPECT_EQ(memo.at("Car_type").toText(), "5");
    EXPECT_EQ(memo.at("Car_ref").toText(), "CM1");
    EXPECT_EQ(memo.at("Car_amount").toMoney(), money("-20.00"));
    const RowValues acme = client("ABC");
    EXPECT_EQ(figure(acme, "Cli_current_bal"), money("80.00"));
    // The month and year sales totals and the last sale stay as the sale left them: 300.00 is
    // 200.00 plus the 100.00 sale, with the memo not taken off.
    EXPECT_EQ(figure(acme, "Cli_sales_mth"), money("300.00"));
    EXPECT_EQ(figure(acme, "Cli_sales_ytd"), money("3100.00"));
    EXPECT_EQ(figure(acme, "Cli_last_sale"), money("100.00"));
    EXPECT_EQ(withBooks([](db::Database& books) { return invoiceBalance(books, Side::Receivables, "ABC", "100"); }),
              money("80.00"));

    // A second memo for the remaining 80.00 brings the invoice's balance to zero, with all three
    // rows still kept.
    posted(receivablesMemo(RowType::Credit, "100", "CM2", credit(Receivables, "80.00"), debit(Sales, "80.00")));
    EXPECT_EQ(withBooks([](db::Database& books) { return invoiceBalance(books, Side::Receivables, "ABC", "100"); }),
              db::Money());
    // The server sees the rows of ABC in the order written: the sale, then both memos.
    expectOnServer("car", "Car_type", "Car_client", "ABC", {"1", "5", "5"});
}

// Balances of several clients through one read: each client keeps only its own rows, "AB" read
// next to "ABC" whose code it begins, and a client without rows gets none.
TEST_F(SalePostingTest, InvoiceBalancesOfSeveralClientsKeepEachClientsOwnRows)
{
    posted(sale("ABC", "100", "100.00"));
    posted(sale("ABC", "101", "40.00"));
    posted(receivablesMemo(RowType::Credit, "100", "CM1", credit(Receivables, "20.00"), debit(Sales, "20.00")));
    // AB is a client whose code begins ABC's, sharing invoice number 100, so a read by prefix
    // would mix their rows.
    posted(sale("AB", "100", "7.00"));

    using Balances = std::map<std::string, std::map<std::string, db::Money>>;
    // A client without rows, NONE, still gets an entry, an empty map, rather than being left out.
    const Balances expected{{"AB", {{"100", money("7.00")}}},
                            {"ABC", {{"100", money("80.00")}, {"101", money("40.00")}}},
                            {"NONE", {}}};
    // The read is made once with AB among the codes and once without it, so ABC's balances must
    // not change by whether its neighbour is read too.
    for (const std::set<std::string>& codes :
         {std::set<std::string>{"AB", "ABC", "NONE"}, std::set<std::string>{"ABC", "NONE"}}) {
        const Balances read =
            withBooks([&](db::Database& books) { return invoiceBalances(books, Side::Receivables, codes); });
        Balances wanted;
        // The result is expected to hold exactly the requested codes, no more.
        for (const std::string& code : codes)
            wanted[code] = expected.at(code);
        EXPECT_EQ(read, wanted);
    }
    // The single-code overload gives only that client's map of invoice to balance.
    EXPECT_EQ(withBooks([](db::Database& books) { return invoiceBalances(books, Side::Receivables, "ABC"); }),
              expected.at("ABC"));
}

// Rows looked for among several clients' stored rows: taken only when the whole key is held, by a
// stored row or an earlier one of the rows, each field as stored (an invoice typed longer than its
// field is cut), "AB" not taking "ABC"'s; the same read gives each client's invoice balances.
TEST_F(SalePostingTest, RowsTakenAmongSeveralClientsAreThoseWhoseWholeKeyIsHeld)
{
    const db::Date march10(2026, 3, 10);
    // Rows laid out straight into the table, a receipt of -5.00 on invoice 100 and one on
    // INV4567890, which is ten characters, the invoice field's full width.
    layOutOpenRow("car",
              {{"Car_client", "ABC"}, {"Car_invoice", "100"}, {"Car_ref", "R1"}, {"Car_date", march10},
               {"Car_type", "2"}, {"Car_amount", money("-5.00")}});
    layOutOpenRow("car",
              {{"Car_client", "ABC"}, {"Car_invoice", "INV4567890"}, {"Car_ref", "R1"}, {"Car_date", march10},
               {"Car_type", "2"}, {"Car_amount", money("-5.00")}});
    // Only the key fields are set; the amount stays at its default because held compares keys
    // alone.
    const auto row = [&](std::string client, std::string invoice, std::string reference, db::Date date, RowType type) {
        SubledgerRow made;
        made.party = std::move(client);
        made.invoice = std::move(invoice);
        made.reference = std::move(reference);
        made.date = date;
        made.type = type;
        return made;
    };
    // Traced case by case: INV4567890X is cut to INV4567890 and so meets the second stored row;
    // ABC 200 R1 is held by no stored row, so its first appearance is not taken and its second is,
    // held by the earlier one; INV4567890Y with R2 is cut to a key no stored row has, and
    // INV4567890Z, cut to the same key, is taken because of Y.
    const struct {
        const char* what;
        SubledgerRow row;
        bool taken;
    } cases[] = {
        {"the stored key", row("ABC", "100", "R1", march10, RowType::Receipt), true},
        {"another reference", row("ABC", "100", "R2", march10, RowType::Receipt), false},
        {"another date", row("ABC", "100", "R1", db::Date(2026, 3, 11), RowType::Receipt), false},
        {"another type", row("ABC", "100", "R1", march10, RowType::Sale), false},
        {"a client whose code the other begins with", row("AB", "100", "R1", march10, RowType::Receipt), false},
        {"an invoice typed longer than its field", row("ABC", "INV4567890X", "R1", march10, RowType::Receipt), true},
        {"a client without rows", row("NONE", "100", "R1", march10, RowType::Receipt), false},
        {"the stored key again", row("ABC", "100", "R1", march10, RowType::Receipt), true},
        {"a key no row holds", row("ABC", "200", "R1", march10, RowType::Receipt), false},
        {"the same key again", row("ABC", "200", "R1", march10, RowType::Receipt), true},
        {"an invoice cut to the same key", row("ABC", "INV4567890Y", "R2", march10, RowType::Receipt), false},
        {"the same key cut again", row("ABC", "INV4567890Z", "R2", march10, RowType::Receipt), true},
    };
    std::vector<SubledgerRow> rows;
    for (const auto& c : cases)
        rows.push_back(c.row);
    // held takes all rows at once and gives back the indices of the rows it took together with
    // each party's balances read along with its rows.
    const SubledgerRows::Held held =
        withBooks([&](db::Database& books) { return SubledgerRows(books, Side::Receivables).held(rows); });
    // Indices not in taken are rows the posting would still have to write.
    for (size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(held.taken.contains(index), cases[index].taken) << cases[index].what;
    // Each party's balances by its code as the rows give it, read with its rows.
    using Balances = std::map<std::string, std::map<std::string, db::Money>>;
    // AB and NONE appear with empty maps: neither has stored rows here, and AB takes none of
    // ABC's.
    EXPECT_EQ(held.balances,
              (Balances{{"ABC", {{"100", money("-5.00")}, {"INV4567890", money("-5.00")}}}, {"AB", {}}, {"NONE", {}}}));
}

// Clients found one after another through one search: each finds its own row, "AB" next to "ABC"
// whose code it begins, and a code not on file finds none between them.
TEST_F(SalePostingTest, ClientsFoundOneAfterAnotherAreEachTheirOwn)
{
    // Compared field by field through the defaulted equality, so a search that lands on the wrong
    // client shows as a mismatch.
    struct Found {
        std::string code, name, salesrep;
        db::Money balance;
        bool operator==(const Found&) const = default;
    };
    // The codes alternate so that each search follows a different one: after a longer code, after
    // a miss, and "A", which begins both codes yet matches neither, so only whole codes are found.
    const std::vector<std::pair<std::string, std::optional<Found>>> searches = {
        {"ABC", Found{"ABC", "Acme Ltd", "REP1", money("0")}},
        {"AB", Found{"AB", "Abbott Inc", "", db::Money()}},
        {"NONE", std::nullopt},
        {"ABC", Found{"ABC", "Acme Ltd", "REP1", money("0")}},
        {"A", std::nullopt},
        {"AB", Found{"AB", "Abbott Inc", "", db::Money()}},
    };
    const auto read = withBooks([&](db::Database& books) {
        Parties clients(books, Side::Receivables);
        std::vector<std::optional<Found>> found;
        // Collecting the row ids shows that repeated searches for the same code return the same
        // row, not a copy from elsewhere.
        std::set<std::int64_t> ids;
        for (const auto& [code, expected] : searches) {
            const auto party = clients.find(code);
            found.push_back(party ? std::optional(Found{party->code, party->name, party->salesrep, party->balance})
                                  : std::nullopt);
            if (party)
                ids.insert(party->id);
        }
        EXPECT_EQ(ids.size(), 2U) << "one row each for ABC and AB";
        return found;
    });
    // Asserted first so the comparison below never indexes past the end of the results.
    ASSERT_EQ(read.size(), searches.size());
    for (size_t i = 0; i < searches.size(); ++i)
        EXPECT_EQ(read[i], searches[i].second) << searches[i].first;
}

TEST_F(SalePostingTest, ACreditMemoOfTheWholeInvoiceSettlesIt)
{
    posted(sale("ABC", "100", "100.00"));
    // A credit memo for the whole 100.00 of the invoice.
    posted(receivablesMemo(RowType::Credit, "100", "CM1", credit(Receivables, "100.00"), debit(Sales, "100.00")));
    std::vector<db::Money> amounts;
    for (const auto& row : table("car"))
        amounts.push_back(row.at("Car_amount").toMoney());
    // The two rows cancel exactly, 100.00 and -100.00, in the order written.
    EXPECT_EQ(amounts, (std::vector<db::Money>{money("100.00"), money("-100.00")}));
    EXPECT_EQ(withBooks([](db::Database& books) { return invoiceBalance(books, Side::Receivables, "ABC", "100"); }),
              db::Money());
    EXPECT_EQ(figure(client("ABC"), "Cli_current_bal"), money("0"));
}

// A row holding both a debit and a credit posts their difference, to the line as to the balances
// and the subledger, so the lines always add up to the balances.
TEST_F(SalePostingTest, ARowWithBothSidesPostsTheirDifference)
{
    const db::Money receivables = period1(Receivables);
    // Built as balanced, then the first row is given a credit too, so it nets 50.00 - 20.00 =
    // 30.00 against the sales credit of 30.00.
    SaleEntry both = entry(Side::Receivables, RowType::Sale, "ABC", "100", {debit(Receivables, "50.00"), credit(Sales, "30.00")});
    both.rows[0].credit = money("20.00");
    posted(both);
    for (const auto& line : table("gla")) {
        if (line.at("Gla_accnt").toInt() == Receivables) {
            // One line of 30.00 for the control account, not a debit line and a credit line.
            EXPECT_EQ(line.at("Gla_amount").toMoney(), money("30.00"));
        }
    }
    EXPECT_EQ(period1(Receivables), receivables + money("30.00"));
    // The subledger row and the control account move by the same 30.00.
    EXPECT_EQ(table("car").at(0).at("Car_amount").toMoney(), money("30.00"));
}

TEST_F(SalePostingTest, OnlyTheFirstControlRowReachesTheClient)
{
    breaksBooksOnPurpose("only the first control row reaches the client, so the control account moves by more than "
                         "the client's rows");
    // Two control rows of 60.00 and 40.00 against one sales credit of 100.00.
    const db::Money receivables = period1(Receivables);
    posted(entry(Side::Receivables, RowType::Sale, "ABC", "100",
                 {debit(Receivables, "60.00"), debit(Receivables, "40.00"), credit(Sales, "100.00")}));

    // Each row with an amount gets its own ledger line, so the control account moves by the full
    // 100.00.
    EXPECT_EQ(table("gla").size(), 3u);
    EXPECT_EQ(period1(Receivables), receivables + money("100.00"));
    const auto rows = table("car");
    ASSERT_EQ(rows.size(), 1u);
    // Only the first control row, 60.00, is written for the client, and the client's balance
    // follows it.
    EXPECT_EQ(rows.front().at("Car_amount").toMoney(), money("60.00"));
    EXPECT_EQ(figure(client("ABC"), "Cli_current_bal"), money("60.00"));
    expectOnServer("car", "Car_amount", "Car_client", "ABC", {"600000"});
}

TEST_F(SalePostingTest, PeriodZeroPostsToTheOpeningColumn)
{
    // With the receivables period set to 0 the posting goes to the opening column.
    setControl({{"Ctrl_ar_period", 0}});
    const db::Money opening = account(Receivables).at("Glm_current14").toMoney();
    const db::Money first = period1(Receivables);
    posted(sale("ABC", "100", "115.00"));

    // Glm_current14 takes the whole 115.00 while the first period stays untouched.
    EXPECT_EQ(account(Receivables).at("Glm_current14").toMoney(), opening + money("115.00"));
    EXPECT_EQ(period1(Receivables), first);
    for (const auto& line : table("gla"))
        EXPECT_EQ(line.at("Gla_period").toInt(), 0);
    // Both lines are written with period 0, as the server confirms.
    expectOnServer("gla", "Gla_period", "Gla_reference", "100", {"0", "0"});
}

TEST_F(SalePostingTest, PurchasesAccumulateTheLastPurchase)
{
    // Two purchases of 100.00 and 50.00 from NORTH follow.
    const db::Money purchases = period1(Purchases);
    posted(purchase("P1", "100.00"));
    posted(purchase("P2", "50.00"));

    const RowValues north = supplier("NORTH");
    EXPECT_EQ(figure(north, "Sup_last_purch"), money("175.00")); // 150.00 up
    // The month and year totals grow by the same 150.00 as the last purchase, from the fixture's
    // 25.00 to 175.00, while the balance goes from zero to 150.00.
    EXPECT_EQ(figure(north, "Sup_purch_mth"), money("175.00"));
    EXPECT_EQ(figure(north, "Sup_purch_ytd"), money("175.00"));
    EXPECT_EQ(figure(north, "Sup_current_bal"), money("150.00"));
    EXPECT_EQ(north.at("Sup_date_last_purch").toDate(), db::Date(2025, 1, 20));
    EXPECT_EQ(period1(Purchases), purchases + money("150.00"));
    for (const auto& line : table("gla"))
        EXPECT_EQ(line.at("Gla_jrnl").toInt(), 3);
    // Payables rows go to the cap table; nothing reaches the receivables table.
    EXPECT_TRUE(table("car").empty());

    // A debit note of 40.00 against invoice P1 lowers what is owed to NORTH.
    SaleEntry note = entry(Side::Payables, RowType::Debit, "NORTH", "P1", {debit(Payables, "40.00"), credit(Purchases, "40.00")});
    note.reference = "DN1";
    posted(note);
    const auto rows = table("cap");
    // The rows come back with the note beside its invoice P1, before P2.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("Cap_amount").toMoney(), money("100.00"));
    // A debit note is typed "4" and stored negative against the supplier: 150.00 - 40.00 = 110.00.
    EXPECT_EQ(rows[1].at("Cap_type").toText(), "4");
    EXPECT_EQ(rows[1].at("Cap_amount").toMoney(), money("-40.00"));
    EXPECT_EQ(rows[2].at("Cap_amount").toMoney(), money("50.00"));
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_current_bal"), money("110.00"));
    // The note leaves the last purchase figure where the purchases put it.
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_last_purch"), money("175.00"));

    expectOnServer("sup", "Sup_last_purch", "Sup_code", "NORTH", {"1750000"});
    expectOnServer("cap", "Cap_amount", "Cap_supplier", "NORTH", {"1000000", "-400000", "500000"});
}

TEST_F(SalePostingTest, ASecondMemoOfTheSameKeyIsStoredAsAdjAndAThirdIsRefused)
{
    posted(sale("ABC", "100", "100.00"));
    // A debit memo of 5.00; the same entry is posted twice with the same type, date and reference.
    const SaleEntry memo = receivablesMemo(RowType::Debit, "100", "DM1", debit(Receivables, "5.00"), credit(Sales, "5.00"));
    posted(memo);
    posted(memo);

    // The second copy is stored with the reference "adj" so its key differs from the first.
    const auto rows = table("car");
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> references;
    for (const auto& row : rows)
        references.push_back(row.at("Car_ref").toText());
    EXPECT_EQ(references, (std::vector<std::string>{"", "DM1", "adj"}));
    // Both memos count: 100.00 + 5.00 + 5.00 = 110.00.
    EXPECT_EQ(figure(client("ABC"), "Cli_current_bal"), money("110.00"));

    // A snapshot of every table, so the refusal can be shown to write nothing at all.
    const auto before = everything();
    const auto refused = post(memo);
    ASSERT_TRUE(refused);
    // With both the reference and "adj" taken, a third copy is refused and points at the reference
    // field.
    EXPECT_EQ(refused->field(), EntryField::Reference);
    EXPECT_EQ(refused->message().toStdString(),
              "Invoice 100 already has a row of this type, date and reference, and one with the reference \"adj\".");
    EXPECT_EQ(everything(), before);
    expectOnServer("car", "Car_ref", "Car_client", "ABC", {"", "DM1", "adj"});
}

TEST_F(SalePostingTest, RefusalsWriteNothing)
{
    posted(sale("ABC", "100", "100.00"));
    // A payment row with no sale behind it, so a credit memo on invoice PAID finds no sale to
    // credit.
    layOutOpenRow("car",
              {{"Car_client", "ABC"}, {"Car_invoice", "PAID"}, {"Car_date", db::Date(2025, 1, 5)}, {"Car_type", "2"},
               {"Car_amount", money("-10.00")}});
    struct Case {
        const char* what;
        SaleEntry entry;
        int language;
        EntryField field;
        int row;
        const char* message;
    };
    // A cash sale that still debits the receivables control account, which cash sales may not
    // touch.
    SaleEntry cash = sale("ABC", "200", "10.00");
    cash.cash = true;
    SaleEntry cashPurchase = purchase("P9", "10.00");
    cashPurchase.cash = true;
    SaleEntry blankReference = receivablesMemo(RowType::Credit, "100", "  ", credit(Receivables, "1.00"), debit(Sales, "1.00"));
    // Without an invoice and out of balance by 0.01, so the two sides show which check each runs
    // first.
    SaleEntry unbalancedWithoutInvoice = sale("ABC", "", "1.00");
    unbalancedWithoutInvoice.rows[1].credit = money("0.99");
    SaleEntry purchaseUnbalancedWithoutInvoice = purchase("", "1.00");
    purchaseUnbalancedWithoutInvoice.rows[1].debit = money("0.99");
    // Row numbers count from 1 and include rows without amount; 0 means the refusal points at a
    // header field. Rounding each 0.125 to cents gives 0.13 + 0.13 = 0.26 or 0.12 + 0.12 = 0.24,
    // never the 0.25 credited.
    const Case cases[] = {
        {"out of balance", entry(Side::Receivables, RowType::Sale, "ABC", "200", {debit(Receivables, "100.00"), credit(Sales, "99.99")}),
         English, EntryField::RowAccount, 1, "Transaction is out of balance."},
        {"out of balance, French", entry(Side::Receivables, RowType::Sale, "ABC", "200", {debit(Receivables, "100.00"), credit(Sales, "99.99")}),
         French, EntryField::RowAccount, 1, "Le transaction ne balance pas."},
        {"a purchase out of balance", entry(Side::Payables, RowType::Sale, "NORTH", "P9", {credit(Payables, "100.00"), debit(Purchases, "99.99")}),
         English, EntryField::RowAccount, 1, "Invoice is out of balance."},
        {"amounts that no longer balance once rounded to cents",
         entry(Side::Receivables, RowType::Sale, "ABC", "200",
               {debit(Receivables, "0.125"), debit(Receivables, "0.125"), credit(Sales, "0.25")}),
         English, EntryField::RowAccount, 1, "Transaction is out of balance."},
        {"receivables check the balance first", unbalancedWithoutInvoice, English, EntryField::RowAccount, 1,
         "Transaction is out of balance."},
        {"payables check the invoice first", purchaseUnbalancedWithoutInvoice, English, EntryField::Invoice, 0,
         "Please enter an invoice number."},
        {"account 0 with an amount", entry(Side::Receivables, RowType::Sale, "ABC", "200", {debit(Receivables, "115.00"), credit(0, "115.00")}),
         English, EntryField::RowAccount, 2, "Row 2 carries an amount but no account."},
        {"a missing account", entry(Side::Receivables, RowType::Sale, "ABC", "200", {debit(Receivables, "5.00"), credit(Sales, "0"), credit(9999, "5.00")}),
         English, EntryField::RowAccount, 3, "Row 3: the account 9999 does not exist."},
        {"a missing account, French", entry(Side::Receivables, RowType::Sale, "ABC", "200", {debit(Receivables, "5.00"), credit(9999, "5.00")}),
         French, EntryField::RowAccount, 2, "Ligne 2 : le compte 9999 n'existe pas."},
        {"an unknown client", sale("ZZZ", "200", "1.00"), English, EntryField::Code, 0, "The client does not exist."},
        {"an unknown supplier", entry(Side::Payables, RowType::Sale, "ZZZ", "P9", {credit(Payables, "1.00"), debit(Purchases, "1.00")}),
         French, EntryField::Code, 0, "Le fournisseur n'existe pas."},
        {"a second sale of an invoice", sale("ABC", "100", "1.00"), English, EntryField::Invoice, 0,
         "Invoice number already in database."},
        {"a debit without a sale", receivablesMemo(RowType::Debit, "300", "DM1", debit(Receivables, "1.00"), credit(Sales, "1.00")),
         English, EntryField::Invoice, 0, "Invoice number not found."},
        {"a credit on a payment alone", receivablesMemo(RowType::Credit, "PAID", "CM1", credit(Receivables, "1.00"), debit(Sales, "1.00")),
         English, EntryField::Invoice, 0, "Invoice number not found."},
        {"a cash sale on the control account", cash, English, EntryField::RowAccount, 1,
         "Not allowed to affect AR account for a direct cash sale."},
        {"a cash purchase on the control account", cashPurchase, English, EntryField::RowAccount, 1,
         "This is a direct cash purchase.  The A/P account should not be affected."},
        {"no invoice", sale("ABC", "", "1.00"), English, EntryField::Invoice, 0, "Please enter an invoice number."},
        {"an invoice of blanks", purchase("   ", "1.00"), English, EntryField::Invoice, 0, "Please enter an invoice number."},
        {"a memo without a reference", receivablesMemo(RowType::Credit, "100", "", credit(Receivables, "1.00"), debit(Sales, "1.00")),
         English, EntryField::Reference, 0, "Please enter a reference."},
        {"a reference of blanks", blankReference, French, EntryField::Reference, 0, "Entrez une référence SVP."},
    };
    // One snapshot for all cases, since none of them may write anything.
    const auto before = everything();
    for (const Case& c : cases) {
        const auto refused = post(c.entry, c.language);
        // A posted case is reported and skipped so the empty optional below is never dereferenced.
        if (!refused) {
            ADD_FAILURE() << c.what << " was posted";
            continue;
        }
        EXPECT_EQ(refused->message(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(refused->field(), c.field) << c.what;
        EXPECT_EQ(refused->row(), c.row) << c.what;
        EXPECT_EQ(everything(), before) << c.what;
    }
}

TEST_F(SalePostingTest, InvoiceNumbersAreCutToTenCharacters)
{
    // An eleven-character invoice number.
    posted(sale("ABC", "ABCDEFGHIJK", "10.00"));
    // Stored as its first ten characters, both in the subledger row and in the ledger lines'
    // reference.
    EXPECT_EQ(table("car").at(0).at("Car_invoice").toText(), "ABCDEFGHIJ");
    for (const auto& line : table("gla"))
        EXPECT_EQ(line.at("Gla_reference").toText(), "ABCDEFGHIJ");
    // The existence check cuts the number the same way, so every number sharing those ten
    // characters finds the stored sale.
    for (const char* invoice : {"ABCDEFGHIJ", "ABCDEFGHIJK", "ABCDEFGHIJZ"})
        EXPECT_TRUE(withBooks([&](db::Database& books) { return saleExists(books, Side::Receivables, "ABC", invoice); }))
            << invoice;
    // A second sale whose number cuts to the same ten characters is refused as a duplicate.
    const auto refused = post(sale("ABC", "ABCDEFGHIJZ", "1.00"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field(), EntryField::Invoice);
    expectOnServer("car", "Car_invoice", "Car_client", "ABC", {"ABCDEFGHIJ"});
}

TEST_F(SalePostingTest, ASaleBelongsToItsOwnClientAndNumberOnly)
{
    posted(sale("ABC", "100", "10.00"));
    const auto exists = [&](const char* code, const char* invoice) {
        return withBooks([&](db::Database& books) { return saleExists(books, Side::Receivables, code, invoice); });
    };
    EXPECT_TRUE(exists("ABC", "100"));
    EXPECT_FALSE(exists("AB", "100")); // the client beside it shares its first letters only
    // Neither a shorter nor a longer number matches: the invoice is compared whole, not by prefix.
    EXPECT_FALSE(exists("ABC", "10"));
    EXPECT_FALSE(exists("ABC", "1000"));

    // A debit memo for AB's invoice 100 finds no sale, although ABC has one under that number.
    SaleEntry memo = entry(Side::Receivables, RowType::Debit, "AB", "100", {debit(Receivables, "1.00"), credit(Sales, "1.00")});
    memo.reference = "DM1";
    const auto refused = post(memo);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message().toStdString(), "Invoice number not found.");
    // AB can then post its own invoice 100 beside ABC's.
    posted(sale("AB", "100", "20.00"));
    EXPECT_EQ(table("car").size(), 2u);
    EXPECT_EQ(figure(client("AB"), "Cli_current_bal"), money("20.00"));
}

TEST_F(SalePostingTest, RowsWithoutAmountAreSkippedAndLinesAreDescribed)
{
    struct Case {
        const char* memo;
        const char* salesText;
        const char* described; // Gla_desc of the sales line
    };
    // Traced case by case: with no memo the line takes the client's name; a memo replaces a row
    // that keeps its account's description; a memo beginning with a line break falls back to the
    // client's name as an empty one does; a row with its own text keeps that text over the memo.
    const Case cases[] = {
        {"", "Sales", "Acme Ltd"},
        {"Spring order", "Sales", "Spring order"},
        {"\nSpring order", "Sales", "Acme Ltd"},
        {"Spring order", "Freight", "Freight"},
    };
    // Each case posts under a new invoice number so no sale is refused as a duplicate.
    int invoice = 100;
    for (const Case& c : cases) {
        SaleEntry made = entry(Side::Receivables, RowType::Sale, "ABC", std::to_string(invoice++).c_str(),
                               {debit(Receivables, "30.00"), credit(Sales, "30.00"), debit(Bank, "0")});
        made.rows[1].description = c.salesText;
        made.memo = c.memo;
        posted(made);
        std::vector<std::string> descriptions;
        for (const auto& line : table("gla"))
            if (line.at("Gla_reference").toText() == made.invoice && line.at("Gla_accnt").toInt() == Sales)
                descriptions.push_back(line.at("Gla_desc").toText());
        EXPECT_EQ(descriptions, std::vector<std::string>{c.described}) << '"' << c.memo << '"';
    }
    // No Bank line exists in any of the postings.
    for (const auto& line : table("gla"))
        EXPECT_NE(line.at("Gla_accnt").toInt(), Bank);
    // Four postings of two lines each: 8 lines in all.
    EXPECT_EQ(table("gla").size(), 8u);
}

TEST_F(SalePostingTest, ACashSaleLeavesTheClientAndTheSubledgerAlone)
{
    const auto acme = client("ABC");
    // A cash sale debits the bank instead of the receivables control account.
    SaleEntry cash = entry(Side::Receivables, RowType::Sale, "ABC", "C1", {debit(Bank, "12.00"), credit(Sales, "12.00")});
    cash.cash = true;
    posted(cash);
    // The whole client record is unchanged, not only its balance.
    EXPECT_EQ(client("ABC"), acme);
    EXPECT_TRUE(table("car").empty());
    const auto lines = table("gla");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_EQ(line.at("Gla_desc").toText(), "");
}

TEST_F(SalePostingTest, APostingStoppedAfterItsFirstWriteLeavesTheBooksAsBefore)
{
    posted(sale("ABC", "100", "100.00"));
    const auto before = everything();
    // The hook throws once the first row is written, stopping the posting mid-way.
    ledger::setAfterWriteHook([](int written) {
        if (written == 1)
            throw std::runtime_error("stopped after the first write");
    });
    SaleEntry memo = receivablesMemo(RowType::Credit, "100", "CM1", credit(Receivables, "20.00"), debit(Sales, "20.00"));
    // post does not catch runtime_error, so it reaches this expectation.
    EXPECT_THROW(post(memo), std::runtime_error);
    // The hook is cleared at once so the repost below and later tests write freely.
    ledger::setAfterWriteHook({});
    // The one row written before the stop is gone with the rest of the posting.
    EXPECT_EQ(everything(), before);
    // Posting the same memo again succeeds, so the stopped posting left nothing behind that blocks
    // it.
    posted(memo);
    EXPECT_EQ(table("car").size(), 2u);
}

// The other workstation's run: its exit code, or -1 when it was killed.
int helperRun(const QStringList& arguments)
{
    // The helper is the other workstation's program, started as a separate process on the same
    // company.
    QProcess helper;
    // The helper's error output is forwarded so its messages appear in the test's own output.
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(SALE_HELPER), arguments);
    // Up to 60 seconds for the helper to end.
    EXPECT_TRUE(helper.waitForFinished(60000));
    // A process killed by a signal does not exit normally, so it reads as -1; otherwise its own
    // exit code comes back, such as 3 for a refusal.
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

TEST_F(SalePostingTest, AWorkstationKilledAfterTheFirstWriteLeavesTheBooksAsBefore)
{
    const QString folder = QString::fromStdString(company().string());
    const auto before = everything();
    // The helper kills itself after the first row the sale writes, as a workstation losing power
    // would stop.
    EXPECT_EQ(helperRun({folder, "ABC", "100", "115.00", "die"}), -1);
    EXPECT_EQ(everything(), before);

    EXPECT_EQ(helperRun({folder, "ABC", "100", "115.00"}), 0); // nothing left locked
    // Exactly one row and a balance of 115.00: the killed posting left nothing to double it.
    EXPECT_EQ(table("car").size(), 1u);
    EXPECT_EQ(figure(client("ABC"), "Cli_current_bal"), money("115.00"));
    expectOnServer("car", "Car_amount", "Car_client", "ABC", {"1150000"});
}

// Another workstation holding the client in edit: the posting waits for it, and a user who stops
// waiting leaves the books as they were; once the client is free the posting goes through.
TEST_F(SalePostingTest, APostingWaitsForTheClientHeldByAnotherWorkstation)
{
    const auto before = everything();
    {
        // The other workstation holds ABC's client row in edit until its standard input ends.
        tamdesk::test::PeerProcess holder(QStringLiteral(SALE_HELPER),
                                          {"edit", QString::fromStdString(company().string()), "cli", "ABC"});
        // The posting starts only after "ready", so the lock is surely in place first.
        ASSERT_EQ(holder.readLine(), "ready");

        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        // The only scripted answer is false: asked whether to keep waiting, the user stops.
        kitcore::ScriptedLockWait abandon({false});
        // Stopping the wait ends the posting through SilentAbort, not through a refusal.
        EXPECT_THROW(postSale(books, sale("ABC", "100", "115.00"), English, abandon), ui::SilentAbort);
        EXPECT_EQ(abandon.questionsAsked(), 1);
        EXPECT_EQ(everything(), before);

        // Ending the helper's input lets it release the row and exit within 30 seconds.
        EXPECT_TRUE(holder.letGo(30000));
    }
    // With the other workstation gone, the same sale now posts.
    posted(sale("ABC", "100", "115.00"));
    EXPECT_EQ(figure(client("ABC"), "Cli_current_bal"), money("115.00"));
}

// Invoice `invoice` of ABC, as a sale writes its row.
void writeSaleRow(db::Database& books, const char* invoice)
{
    // Only the subledger row of a sale dated 19/01/2025 for 7.00, with two fields left empty; no
    // client figures or ledger lines are written with it.
    db::Table(books, "car").insert({"ABC", invoice, "", db::Date(2025, 1, 19), "1", db::Value(), db::Value(),
                                    money("7.00")});
}

// The posting waits for ABC, held by another workstation; the number it posts is then taken before
// its own row is written: by that workstation while the posting waits (the check under the locks
// meets it), or after that check, within the posting's transaction (only the rule just before the
// row meets it). Either way the sale is refused and writes nothing.
TEST_F(SalePostingTest, TheInvoiceRuleHoldsInsideTheTransaction)
{
    breaksBooksOnPurpose("writes only the row of another workstation's sale, without its figures and lines");
    struct Case {
        const char* what;
        const char* invoice;
        // When false, the row is written after the posting's first write, through the posting's
        // own connection.
        bool takenWhileWaiting; // else after the check under the locks
    };
    const Case cases[] = {
        {"by another workstation while the posting waits", "200", true},
        {"after the check under the locks", "201", false},
    };
    // A second connection stands for the other workstation: it holds ABC's row and, in the first
    // case, writes the clashing sale.
    db::Owner theirOwner;
    db::Database theirs(theirOwner, company());
    theirs.open();
    // The id of ABC's row is the record the other workstation locks.
    const std::int64_t acme = findParty(theirs, Side::Receivables, "ABC")->id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        // The row is written through the posting's own connection right after its first write,
        // inside its transaction, so only the check just before its own row can meet it.
        if (!c.takenWhileWaiting)
            ledger::setAfterWriteHook([&](int written) {
                if (written == 1)
                    writeSaleRow(books, c.invoice);
            });
        auto before = everything();
        const auto refused = postAfterWaiting(books, sale("ABC", c.invoice, "10.00"), theirs, "cli", acme, [&] {
            if (c.takenWhileWaiting)
                writeSaleRow(theirs, c.invoice);
            // The snapshot takes the subledger table as it stands during the wait, so in the first
            // case the other workstation's row is expected to remain.
            before["car"] = table("car");
        });
        // Cleared before the checks so an assertion that stops the test leaves no hook for later
        // tests.
        ledger::setAfterWriteHook({});
        ASSERT_TRUE(refused) << "a second sale of invoice " << c.invoice << " was posted";
        EXPECT_EQ(refused->message().toStdString(), "Invoice number already in database.");
        EXPECT_EQ(refused->field(), EntryField::Invoice);
        // The refused posting writes nothing; in the second case the row written inside its
        // transaction goes with it.
        EXPECT_EQ(everything(), before);
    }
    // Only invoice 200, written outside the posting, is still there on the server.
    expectOnServer("car", "Car_invoice", "Car_client", "ABC", {"200"});
}

// A row that keeps its account's description, or one typed as the account's new description: the
// line is described by the account as it stands when the posting writes, renamed by another
// workstation while the posting waited for the account (the write then reads the account again).
TEST_F(SalePostingTest, ALineIsDescribedByItsAccountAsItStandsWhenWritten)
{
    struct Case {
        const char* salesText; // the row's
        const char* renamed;   // Sales (4000) renamed to this while the posting waits
        const char* described; // Gla_desc of the sales line
    };
    // Traced: a row still reading "Sales" no longer matches the renamed account, so it counts as
    // the row's own text; a row typed "Revenue" matches the new description, so it counts as the
    // account's and the memo replaces it.
    const Case cases[] = {
        {"Sales", "Revenue", "Sales"},  // kept the old description: now the row's own text
        {"Revenue", "Revenue", "Spring order"},
    };
    // The other workstation, whose connection locks and renames the Sales account.
    db::Owner theirOwner;
    db::Database theirs(theirOwner, company());
    theirs.open();
    // The id of account 4000's row, which the other workstation locks while the posting waits.
    const std::int64_t sales = *db::Table(theirs, "glm").idByKey({db::Value(Sales)});
    int invoice = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salesText);
        // Each case posts under a new invoice number so the second is not refused as a duplicate.
        SaleEntry made = sale("ABC", std::to_string(invoice++).c_str(), "30.00");
        made.rows[1].description = c.salesText;
        made.memo = "Spring order";
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        const auto refused = postAfterWaiting(books, made, theirs, "glm", sales, [&] {
            db::Table glm(theirs, "glm");
            // The rename is made while the lock is still held, before the posting can read the
            // account again.
            glm.update(sales, {{glm.fieldIndex("Glm_description"), c.renamed}});
        });
        // The refusal's message is read only when it exists, as the failure output.
        ASSERT_FALSE(refused) << refused->message().toStdString();
        std::map<std::int64_t, std::string> described;
        for (const auto& line : table("gla"))
            if (line.at("Gla_reference").toText() == made.invoice)
                described[line.at("Gla_accnt").toInt()] = line.at("Gla_desc").toText();
        // The receivables line keeps its account's description, so the memo replaces it in both
        // cases.
        EXPECT_EQ(described, (std::map<std::int64_t, std::string>{{Receivables, "Spring order"}, {Sales, c.described}}));
    }
}

} // namespace
} // namespace tamdesk::subledger::test
