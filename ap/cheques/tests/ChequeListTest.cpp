// The list of cheques built from company 1's suppliers and their transaction rows, read back from
// the cheque tables (and from the file by the sqlite3 program): the discounts and lines, the range
// of suppliers, a failure part-way, and a cheque held in edit by another workstation.
#include "cheques/ChequeList.h"
#include "cheques/ChequeTables.h"

#include "LedgerFixture.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "ui/SilentAbort.h"

#include <QProcess>

namespace tamdesk::cheques::test {
namespace {

using gl::test::money;

// Builds cheque lists into the fixture's books with buildChequeList, then reads them back and
// checks the cheques, their lines and their ten distribution lines against figures worked by hand.
// SetUp lays out four suppliers and open payables rows, all in March and April 2026, with due
// dates on both sides of the March 10 cheque date and the March 31 limit that request() always
// passes. build() opens its own connection for each build, and list() and suppliersListed() open
// the books again, so each check sees what was stored. The sqlite3 program reads the raw file and
// plants a refusing trigger, so those checks run only when onServer() is false.
db::Date day(int d)
{
    return db::Date(2026, 3, d);
}

class ChequeListTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // A skipped fixture has no books to fill, so rows are laid out only when the base set-up
        // went ahead.
        if (IsSkipped())
            return;
        // Only NORTH takes a payment discount, 2 percent. The pair ab and AB differ only in case,
        // which the ordering and range checks use.
        supplier("NORTH", "North Supply", 2);
        supplier("SOUTH", "South Parts", 0);
        supplier("ab", "Lower case", 0);
        supplier("AB", "Upper case", 0);
        // Traced through request(): A1 is due March 20, inside March 10 to 31, so 2.00 comes off
        // 100.00. A3's two rows add to 100.00 and are discounted as one invoice. A4 and its -20.00
        // payment stay off, SOUTH's Z9 nets to zero, and AB's 12,000,000.00 is too large for
        // words.
        row("NORTH", "A1", "100.00", day(20));
        row("NORTH", "A2", "50.00", day(5));   // due, but before the cheque date: no discount
        row("NORTH", "A3", "70.00", day(31));
        row("NORTH", "A3", "30.00", db::Date(2026, 4, 15)); // after the limit, but its invoice is due
        row("NORTH", "A4", "80.00", db::Date(2026, 4, 15)); // not yet due
        row("NORTH", "A4", "-20.00", std::nullopt, "2");   // paid on: waits with its invoice
        row("SOUTH", "Z9", "40.00", day(1));
        row("SOUTH", "Z9", "-40.00", day(1)); // nets to zero: no line, no cheque
        row("ab", "L1", "3.00", day(20));
        row("AB", "U1", "12000000.00", day(20));
    }

    // The discount is a percent: NORTH's 2 takes 2.00 off a 100.00 invoice.
    void supplier(const char* code, const char* name, double discount)
    {
        insertRow(company(), "sup", {{"Sup_code", code}, {"Sup_name", name}, {"Sup_pmt_discount", discount}});
    }
    // Every row is dated March 1 and typed "1" unless told otherwise, and a missing due date is
    // stored as an empty value. Cap_ref joins the invoice to the running count, so rows of one
    // invoice get different references, for example A32 and A33 for the two A3 rows.
    void row(const char* code, const char* invoice, const char* amount, std::optional<db::Date> due,
             const char* type = "1")
    {
        layOutOpenRow("cap",
                  {{"Cap_supplier", code}, {"Cap_invoice", invoice}, {"Cap_date", day(1)},
                   {"Cap_type", type}, {"Cap_du_date", due ? db::Value(*due) : db::Value()}, {"Cap_amount", money(amount)},
                   {"Cap_ref", std::string(invoice) + std::to_string(rowsAdded_++)}});
    }

    // Every request lists cheques dated March 10 for rows due by March 31. from and to bound the
    // supplier codes, and an empty bound leaves that end open.
    ListRequest request(const char* from = "", const char* to = "") const
    {
        return {day(10), day(31), from, to, 10};
    }

    // The cheque tables are created first because fresh fixture books lack apchqh, as
    // MissingTablesAreMadeWithTheCurrencyWords checks. A default-constructed ScriptedLockWait is
    // passed for any wait the build needs.
    ListOutcome build(const ListRequest& r)
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        createChequeTablesIfMissing(books);
        kitcore::ScriptedLockWait wait;
        return buildChequeList(books, r, wait);
    }

    std::vector<Cheque> list()
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        return readCheques(books);
    }

    // One code per stored cheque header, in the order the apchqh table returns them.
    std::vector<std::string> suppliersListed()
    {
        std::vector<std::string> codes;
        for (const auto& row : table("apchqh"))
            codes.push_back(row.at("Apchqh_fou").toText());
        return codes;
    }

    // Drives the Cap_ref suffix; it only grows within one test.
    int rowsAdded_ = 0;
};

TEST_F(ChequeListTest, OneChequePerSupplierWithItsDueInvoices)
{
    const ListOutcome outcome = build(request());
    // SOUTH nets to zero, so four suppliers give three cheques. AB alone is too large to put in
    // words and is reported for splitting.
    EXPECT_EQ(outcome.cheques, 3);
    EXPECT_EQ(outcome.suppliersToSplit, std::vector<std::string>{"AB"});
    const auto cheques = list();
    ASSERT_EQ(cheques.size(), 3u);
    // Code-point order: upper case first.
    EXPECT_EQ(cheques[0].header.supplier, "AB");
    EXPECT_EQ(cheques[1].header.supplier, "NORTH");
    EXPECT_EQ(cheques[2].header.supplier, "ab");
    // Sequence numbers follow the listed order, 1 to 3 with no gap.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cheques[size_t(i)].header.seq, i + 1);

    EXPECT_EQ(cheques[0].header.amount, money("12000000.00"));
    EXPECT_EQ(cheques[0].header.words, "") << "too large for words: listed without them";

    const Cheque& north = cheques[1];
    EXPECT_EQ(north.header.name, "North Supply");
    EXPECT_EQ(north.header.date, day(10));
    // A4 is left out: its purchase row is due April 15, after the limit, and its -20.00 payment
    // waits with it.
    ASSERT_EQ(north.lines.size(), 3u);
    // A2 is due March 5, before the cheque date, so it pays in full. A3 is 70.00 + 30.00,
    // discounted as one 100.00 invoice.
    const char* expected[][4] = {{"A1", "100.00", "2.00", "98.00"},
                                 {"A2", "50.00", "0.00", "50.00"},
                                 {"A3", "100.00", "2.00", "98.00"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(north.lines[i].invoice, expected[i][0]);
        EXPECT_EQ(north.lines[i].amount, money(expected[i][1])) << expected[i][0];
        EXPECT_EQ(north.lines[i].discount, money(expected[i][2])) << expected[i][0];
        EXPECT_EQ(north.lines[i].payment, money(expected[i][3])) << expected[i][0];
        // Every line carries its cheque's sequence number, 2 for NORTH.
        EXPECT_EQ(north.lines[i].seq, 2);
    }
    const auto& dist = north.header.distribution;
    EXPECT_EQ(dist[0], (DistributionLine{2100, money("250.00")}));
    EXPECT_EQ(dist[1], (DistributionLine{1010, money("-246.00")}));
    EXPECT_EQ(dist[2], (DistributionLine{5020, money("-4.00")}));
    EXPECT_EQ(dist[3].account, 5110);
    EXPECT_EQ(dist[9].account, 0);
    EXPECT_EQ(north.header.amount, money("246.00"));
    EXPECT_EQ(north.header.words, " Two Hundred  and Forty Six Dollars");

    const Cheque& lower = cheques[2];
    EXPECT_EQ(lower.header.amount, money("3.00"));

    // The stored header is read through the sqlite3 program. Amounts come back as integers scaled
    // by 10000: 246.00 as 2460000, and the -4.00 discount line, Apchqh_dist3, as -40000.
    if (!onServer()) {
        QProcess sqlite;
        sqlite.start("sqlite3", {QString::fromStdString((company() / "tamdesk.sqlite").string()),
                                 "SELECT Apchqh_seq, Apchqh_fou, Apchqh_Montant, Apchqh_dist3 FROM apchqh"
                                 " WHERE Apchqh_fou = 'NORTH'"});
        ASSERT_TRUE(sqlite.waitForFinished(30000));
        EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), "2|NORTH|2460000|-40000");
    }
}

TEST_F(ChequeListTest, TheRangeComparesCodesCaseSensitively)
{
    // Equal bounds pick only AB. From N with no upper bound takes NORTH and ab, since 'a' sorts
    // after every capital. Up to ZZ therefore stops before ab. SOUTH never appears because it nets
    // to zero.
    build(request("AB", "AB"));
    EXPECT_EQ(suppliersListed(), std::vector<std::string>{"AB"});
    build(request("N", ""));
    EXPECT_EQ(suppliersListed(), (std::vector<std::string>{"NORTH", "ab"}));
    build(request("", "ZZ"));
    EXPECT_EQ(suppliersListed(), (std::vector<std::string>{"AB", "NORTH"}));
}

TEST_F(ChequeListTest, WithoutTheDiscountAccountNoChequeTakesADiscount)
{
    // Pointing Ctrl_ap_disb_accnt2 at 9999 leaves the cheques without their discount account.
    // NORTH then pays the full 100 + 50 + 100 = 250.00, and its discount line is zero.
    setControl({{"Ctrl_ap_disb_accnt2", 9999}});
    build(request("NORTH", "NORTH"));
    const auto cheques = list();
    ASSERT_EQ(cheques.size(), 1u);
    EXPECT_EQ(cheques[0].header.amount, money("250.00"));
    EXPECT_EQ(cheques[0].header.distribution[2].amount, money("0.00"));
}

TEST_F(ChequeListTest, ANewListReplacesTheOldOne)
{
    build(request());
    // From SOUTH up leaves only ab, since SOUTH nets to zero. The earlier three cheques and their
    // five lines are gone, and only ab's L1 line remains.
    build(request("SOUTH", ""));
    EXPECT_EQ(suppliersListed(), std::vector<std::string>{"ab"});
    EXPECT_EQ(table("apchqd").size(), 1u);
}

// A failure while the new list is written (here a line the file refuses) leaves the old list whole.
TEST_F(ChequeListTest, AFailurePartWayKeepsTheOldList)
{
    if (onServer())
        GTEST_SKIP() << "the failure is planted with the sqlite3 program";
    build(request("NORTH", "NORTH"));
    const auto before = list();
    QProcess sqlite;
    // The trigger aborts only the insert of ab's L1 line. The full build therefore fails while
    // writing, and the NORTH-only list from the first build must read back equal.
    sqlite.start("sqlite3", {QString::fromStdString((company() / "tamdesk.sqlite").string()),
                             "CREATE TRIGGER refuse_line BEFORE INSERT ON apchqd WHEN NEW.Apchqd_invoice = 'L1'"
                             " BEGIN SELECT RAISE(ABORT, 'planted failure'); END;"});
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    EXPECT_ANY_THROW(build(request()));
    EXPECT_EQ(list(), before);
}

// Another workstation holds a cheque in edit: the build waits for it; a user who stops waiting
// keeps the list as it was.
TEST_F(ChequeListTest, TheBuildWaitsForAChequeHeldInEdit)
{
    build(request("NORTH", "NORTH"));
    const auto before = list();
    {
        // holder keeps an edit hold on apchqh row 1 while in scope; the block ends before the
        // rebuild so the hold is gone by then.
        gl::test::LedgerPeer holder({"edit", QString::fromStdString(company().string()), "apchqh", "1"});
        ASSERT_TRUE(holder.ready());
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        // Scripted to answer the one wait question with false. The build then throws SilentAbort
        // after asking exactly once, and the stored list is left untouched.
        kitcore::ScriptedLockWait abandon({false});
        EXPECT_THROW(buildChequeList(books, request(), abandon), ui::SilentAbort);
        EXPECT_EQ(abandon.questionsAsked(), 1);
    }
    // With the hold released, a full build lists AB, NORTH and ab.
    EXPECT_EQ(list(), before);
    build(request());
    EXPECT_EQ(list().size(), 3u);
}

TEST_F(ChequeListTest, MissingTablesAreMadeWithTheCurrencyWords)
{
    db::Owner owner;
    db::Database books(owner, company());
    books.open();
    // Fresh fixture books have no cheque tables until the first call.
    ASSERT_FALSE(books.catalogue().exists("apchqh"));
    createChequeTablesIfMissing(books);
    EXPECT_TRUE(books.catalogue().exists("apchqh"));
    EXPECT_TRUE(books.catalogue().exists("apchqd"));
    const auto words = readCurrencyWords(books);
    EXPECT_EQ(words.units, "Dollars");
    EXPECT_EQ(words.cents, "Cents");
    // A second call creates nothing more: ctrl1 still holds a single row.
    createChequeTablesIfMissing(books);
    EXPECT_EQ(table("ctrl1").size(), 1u) << "made once";
}

} // namespace
} // namespace tamdesk::cheques::test
