// The save of invoices, orders and quotes read back from the company's tables: numbers, documents,
// the journal-1 entry, the receivable row and the client's and salesrep's figures; refusals,
// failures and a workstation killed part-way leave everything as it was.
#include "DocumentSave.h"
#include "InvoicingControl.h"

#include "LedgerFixture.h"
#include "PeerProcess.h"
#include "ServerProbe.h"
#include "SqliteCommand.h"
#include "TestDocuments.h"

#include "kit/core/LockWait.h"
#include "ledger/PostingWriter.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "l10n/Language.h"
#include "ui/SilentAbort.h"

#include <QDate>
#include <QProcess>

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

using namespace tamdesk;
using namespace tamdesk::inv;
using namespace tamdesk::inv::test;
using tamdesk::test::RowValues;

namespace {

// An order or quote loaded into a document, and the document's (type, number) once saved.
struct Replacement {
    // The type the document is saved as; sourceType and sourceNumber name the stored order or
    // quote loaded into it.
    DocumentType type;
    DocumentType sourceType;
    const char* sourceNumber;
    // Whether the save takes a fresh number from the saved type's counter; an invoice takes the
    // next invoice number whatever this says, as expectReplaced checks.
    bool newNumber;
    std::pair<std::string, std::string> saved; // (type, number)
};

// A document the save refuses (after `arrange`, when given) with `message`.
struct Refusal {
    const char* name;
    // Run before anything is counted or copied, to set up the books a case needs; empty for none.
    std::function<void()> arrange;
    DocumentToSave document;
    int languageId;
    // The whole message, in the language that languageId names.
    const char* message;
};

// Each test starts from a company that LedgerFixture prepares. The helpers save through a fresh
// connection, read the tables back and compare whole states before and after; on the file storage
// they also read the file with the sqlite3 program.
class DocumentSaveTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // When the fixture skipped, nothing more is set up.
        if (IsSkipped())
            return;
        // Federal 7 %, provincial 8 % and 13 %: the example invoice's 7.00 and 8.56 come from the
        // first two.
        setControl({{"Ctrl_fed_rate", 7.0}, {"Ctrl_pro_rate1", 8.0}, {"Ctrl_pro_rate2", 13.0}});
        // The client's earlier figures let the tests see a sale added, as 200.00 + 115.56 = 315.56
        // for the month.
        insertRow(company(), "cli",
                  {{"Cli_code", "ABC"},
                   {"Cli_name", "Acme Ltd"},
                   {"Cli_salesrep", "REP1"},
                   {"Cli_last_sale", m("50.00")},
                   {"Cli_sales_mth", m("200.00")},
                   {"Cli_sales_ytd", m("3000.00")}});
        // The salesrep's earlier figures; an invoice adds its sub-total, so 700.00 becomes 800.00
        // after the example invoice.
        insertRow(company(), "slsm",
                  {{"Slsm_code", "REP1"},
                   {"Slsm_nom", "Marie"},
                   {"Slsm_vente_cumul", m("5000.00")},
                   {"Slsm_vente_mois", m("700.00")},
                   {"Slsm_dern_vente", m("20.00")}});
    }
    // Leaves the ledger's after-write hook empty after each test.
    void TearDown() override { ledger::setAfterWriteHook({}); }

    // Each save opens its own connection under a new owner and meets lock waits with a
    // ScriptedLockWait built without answers.
    SavedDocument save(const DocumentToSave& document, int languageId = l10n::English)
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        kitcore::ScriptedLockWait wait;
        return saveDocument(books, document, languageId, wait);
    }

    // The refusal's message; empty (and a failure) when the save went through.
    std::string refusal(const DocumentToSave& document, int languageId = l10n::English)
    {
        // Only DocumentSaveRefused is caught; any other exception reaches the test.
        try {
            save(document, languageId);
        } catch (const DocumentSaveRefused& refused) {
            return refused.message().toStdString();
        }
        ADD_FAILURE() << "saved";
        return {};
    }

    // An order or quote as stored before the test: its header and `lines` lines of 10.00.
    void storeDocument(DocumentType type, const char* number, int lines)
    {
        // The header's total is 10.00 per line, so 3 lines give 30.00; only the fields listed are
        // set.
        insertRow(company(), "fahdr",
                  {{"Fahdr_doc", documentTypeCode(type)},
                   {"Fahdr_invoice", number},
                   {"Fahdr_client", "ABC"},
                   {"Fahdr_total", m("10.00").times(std::int64_t{lines})}});
        for (int line = 0; line < lines; ++line)
            insertRow(company(), "fadet",
                      {{"Fadet_doc", documentTypeCode(type)},
                       {"Fadet_invoice", number},
                       {"Fadet_desc", "Stored line"},
                       {"Fadet_total", m("10.00")}});
    }

    RowValues row(const char* table, const char* keyField, const char* key) const
    {
        // Returns the first row whose key field reads as `key`; if there is none, the test fails
        // and gets an empty row.
        for (const auto& found : this->table(table))
            if (found.at(keyField).toText() == key)
                return found;
        ADD_FAILURE() << "no " << key << " in " << table;
        return {};
    }
    RowValues client() const { return row("cli", "Cli_code", "ABC"); }
    RowValues salesrep() const { return row("slsm", "Slsm_code", "REP1"); }
    // The control record is read as the first row of ctrl.
    std::int64_t counter(const char* field) const { return table("ctrl").at(0).at(field).toInt(); }

    // The documents stored: (type, number) of each header, and the lines of each.
    std::set<std::pair<std::string, std::string>> headers() const
    {
        std::set<std::pair<std::string, std::string>> keys;
        for (const auto& header : table("fahdr"))
            keys.emplace(header.at("Fahdr_doc").toText(), header.at("Fahdr_invoice").toText());
        return keys;
    }
    std::vector<RowValues> linesOf(const char* type, const char* number) const
    {
        std::vector<RowValues> lines;
        for (const auto& line : table("fadet"))
            if (line.at("Fadet_doc").toText() == type && line.at("Fadet_invoice").toText() == number)
                lines.push_back(line);
        return lines;
    }

    // The journal-1 lines under a reference, as (account, amount): the engine writes them in
    // account order, so they are compared as a set.
    std::multiset<std::pair<std::int64_t, db::Money>> entryOf(const char* reference) const
    {
        // Each line must be in journal 1; a multiset keeps a pair that appears twice, as two
        // receivables lines of one invoice do.
        std::multiset<std::pair<std::int64_t, db::Money>> lines;
        for (const auto& line : table("gla"))
            if (line.at("Gla_reference").toText() == reference) {
                EXPECT_EQ(line.at("Gla_jrnl").toInt(), 1);
                lines.emplace(line.at("Gla_accnt").toInt(), line.at("Gla_amount").toMoney());
            }
        return lines;
    }

    // Everything a save may change.
    std::map<std::string, std::vector<RowValues>> everything() const
    {
        // The fixture's books, with the tables a save writes put in or replaced.
        auto tables = books();
        for (const char* name : {"car", "cli", "slsm", "ctrl", "fahdr", "fadet"})
            tables[name] = table(name);
        return tables;
    }

    void expectReplaced(const Replacement& c);

    // Refused with its message, no table the save writes holding a row more or less as a reader
    // outside the program counts them, and nothing changed.
    void expectRefused(const Refusal& c)
    {
        SCOPED_TRACE(c.name);
        if (c.arrange)
            c.arrange();
        // Counted only after the arrange step, so any rows it writes are in both counts.
        const auto written = [&] { return storedRows({"fahdr", "fadet", "gla", "car", "glm", "cli", "slsm", "ctrl"}); };
        const std::vector<int> rowsBefore = written();
        const auto before = everything();
        // When the save goes through, refusal records a failure, and the comparisons below then
        // show what the save wrote.
        EXPECT_EQ(refusal(c.document, c.languageId), c.message);
        EXPECT_EQ(written(), rowsBefore) << "rows of fahdr, fadet, gla, car, glm, cli, slsm, ctrl";
        EXPECT_EQ(everything(), before);
    }

    // What the sqlite3 program reads from the company's file for `sql` (the file storage only).
    std::string storedBySqlite(const std::string& sql) const
    {
        // Reads the file itself, so it only works on the file storage; server checks use
        // expectOnServer.
        return tamdesk::test::sqliteText(company() / db::Database::FileName, sql);
    }

    // The rows of each table as a reader outside the program counts them, on either storage.
    std::vector<int> storedRows(std::initializer_list<const char*> tables) const
    {
        std::vector<int> counts;
        std::string sql;
        for (const char* table : tables) {
            // On a server each table is counted by its own call; the file storage gets one query
            // for all of them.
            if (onServer())
                counts.push_back(companydb::test::serverRowCount(company().filename().string(), table));
            // For fahdr and fadet the query reads SELECT (SELECT count(*) FROM fahdr), (SELECT
            // count(*) FROM fadet).
            sql += (sql.empty() ? "SELECT " : ", ") + std::string("(SELECT count(*) FROM ") + table + ")";
        }
        if (onServer())
            return counts;
        std::istringstream read(storedBySqlite(sql)); // "3|1|0|..."
        // sqlite3 separates the columns with '|', so the counts come back in the order of
        // `tables`.
        for (std::string count; std::getline(read, count, '|');)
            counts.push_back(std::stoi(count));
        return counts;
    }

    void expectOnServer(const char* table, const char* field, const char* keyField, const char* key,
                        std::vector<std::string> expected)
    {
        // Does nothing on the file storage, so a test may call it unconditionally.
        if (!onServer())
            return;
        auto stored = companydb::test::serverValues(company().filename().string(), table, field, keyField, key);
        // Both sides are sorted, so the stored values compare without regard to row order.
        std::sort(stored.begin(), stored.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stored, expected) << table << '.' << field;
    }
};

using Entry = std::multiset<std::pair<std::int64_t, db::Money>>;

// The example invoice all on account: four journal lines under the new number, the receivable
// row with its taxes, the client's, salesrep's and counter's figures.
TEST_F(DocumentSaveTest, AnInvoiceOnAccountIsNumberedStoredAndPosted)
{
    // 100.00 at 7 %, plus 8 % of 107.00, gives 115.56, all on account; the invoice counter, at
    // 1000 before, hands out 1001.
    const SavedDocument saved = save(invoiceOf115());
    EXPECT_EQ(saved.number, "1001");
    EXPECT_EQ(saved.onAccount, m("115.56"));
    EXPECT_EQ(counter("Ctrl_fa_invoice"), 1001);

    // Sales and both taxes are credits and receivables the debit, so the four amounts sum to 0.
    EXPECT_EQ(entryOf("1001"), (Entry{{Sales, m("-100.00")},
                                      {FederalTax, m("-7.00")},
                                      {ProvincialTax, m("-8.56")},
                                      {Receivables, m("115.56")}}));
    // Each line takes the control period 1, the invoice date and the client's name.
    for (const auto& line : table("gla")) {
        EXPECT_EQ(line.at("Gla_period").toInt(), 1);
        EXPECT_EQ(line.at("Gla_date").toDate(), (db::Date{2025, 3, 14}));
        EXPECT_EQ(line.at("Gla_desc").toText(), "Acme Ltd");
    }
    // The amounts reach each account's Glm_current1, the figure of period 1.
    EXPECT_EQ(account(Sales).at("Glm_current1").toMoney(), m("-100.00"));
    EXPECT_EQ(account(Receivables).at("Glm_current1").toMoney(), m("115.56"));
    EXPECT_EQ(account(ProvincialTax).at("Glm_current1").toMoney(), m("-8.56"));

    // One receivable row; its due date 2025-04-13 is 30 days after the invoice's 2025-03-14.
    const auto car = table("car");
    ASSERT_EQ(car.size(), 1u);
    EXPECT_EQ(car[0].at("Car_client").toText(), "ABC");
    EXPECT_EQ(car[0].at("Car_invoice").toText(), "1001");
    EXPECT_EQ(car[0].at("Car_ref").toText(), "");
    EXPECT_EQ(car[0].at("Car_type").toText(), "1");
    EXPECT_EQ(car[0].at("Car_amount").toMoney(), m("115.56"));
    EXPECT_EQ(car[0].at("Car_fed_tax").toMoney(), m("7.00"));
    EXPECT_EQ(car[0].at("Car_pro_tax").toMoney(), m("8.56"));
    EXPECT_EQ(car[0].at("Car_du_date").toDate(), (db::Date{2025, 4, 13}));
    EXPECT_EQ(car[0].at("Car_memo").toText(), "Thank you");
    EXPECT_EQ(car[0].at("Car_slsm").toText(), "REP1");

    // The client's balance takes the part on account, and the sales figures take the grand total:
    // 3000.00 + 115.56 = 3115.56 for the year.
    const RowValues abc = client();
    EXPECT_EQ(abc.at("Cli_current_bal").toMoney(), m("115.56"));
    EXPECT_EQ(abc.at("Cli_sales_mth").toMoney(), m("315.56"));
    EXPECT_EQ(abc.at("Cli_sales_ytd").toMoney(), m("3115.56"));
    EXPECT_EQ(abc.at("Cli_last_sale").toMoney(), m("115.56"));
    EXPECT_EQ(abc.at("Cli_date_last_sale").toDate(), (db::Date{2025, 3, 14}));
    // The salesrep takes the sub-total, 100.00, not the grand total.
    const RowValues rep = salesrep();
    EXPECT_EQ(rep.at("Slsm_vente_mois").toMoney(), m("800.00"));
    EXPECT_EQ(rep.at("Slsm_vente_cumul").toMoney(), m("5100.00"));
    EXPECT_EQ(rep.at("Slsm_dern_vente").toMoney(), m("100.00"));

    EXPECT_EQ(headers(), (std::set<std::pair<std::string, std::string>>{{"1", "1001"}}));
    const RowValues header = row("fahdr", "Fahdr_invoice", "1001");
    EXPECT_EQ(header.at("Fahdr_g_total").toMoney(), m("115.56"));
    // The whole grand total sits in the sixth payment amount.
    EXPECT_EQ(header.at("Fahdr_pmt6").toMoney(), m("115.56"));
    EXPECT_EQ(header.at("Fahdr_shp_cp").toText(), "H2X 1Y4");
    EXPECT_TRUE(header.at("Fahdr_date_shp").isNull()) << "a date never given stays empty";
    const auto lines = linesOf("1", "1001");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("Fadet_total").toMoney(), m("100.00"));
    EXPECT_EQ(lines[0].at("Fadet_tax2").toMoney(), m("8.56"));
    EXPECT_EQ(lines[0].at("Fadet_desc").toText(), "Widget");

    if (!onServer()) {
        // Stored as whole numbers of ten-thousandths: 115.56 is 1155600.
        EXPECT_EQ(storedBySqlite("SELECT Car_amount, Car_fed_tax, Car_pro_tax FROM car"), "1155600|70000|85600");
        EXPECT_EQ(storedBySqlite("SELECT Ctrl_fa_invoice FROM ctrl"), "1001");
        // The concatenation reads back the entry's sum and count: 0 over 4 lines.
        EXPECT_EQ(storedBySqlite("SELECT sum(Gla_amount) || ' ' || count(*) FROM gla WHERE Gla_reference = '1001'"),
                  "0 4");
    }
    expectOnServer("car", "Car_amount", "Car_client", "ABC", {"1155600"});
    expectOnServer("car", "Car_pro_tax", "Car_client", "ABC", {"85600"});
    expectOnServer("cli", "Cli_current_bal", "Cli_code", "ABC", {"1155600"});
    // The same raw values on the server, in any order.
    expectOnServer("gla", "Gla_amount", "Gla_reference", "1001", {"-1000000", "-70000", "-85600", "1155600"});
}

// How the invoice is paid and spread over accounts decides the entry, the receivable and the
// balance; the client's sales always take the grand total.
TEST_F(DocumentSaveTest, PaymentsAndSalesAccountsMakeTheEntry)
{
    // Cash goes to Bank, and a distribution that holds nothing puts the whole total on account.
    // Two lines on one account make one credit of their sum, and a text line's account still gets
    // its 0.00 line.
    const struct {
        const char* name;
        DocumentToSave document;
        Entry entry;
        const char* onAccount; // nullptr: no receivable row
    } cases[] = {
        {"50.00 cash and 65.56 on account",
         invoiceOf115({{CashKind, "50.00"}, {OnAccountKind, "65.56"}}),
         {{Sales, m("-100.00")}, {FederalTax, m("-7.00")}, {ProvincialTax, m("-8.56")}, {Bank, m("50.00")},
          {Receivables, m("65.56")}},
         "65.56"},
        {"all cash",
         invoiceOf115({{CashKind, "115.56"}}),
         {{Sales, m("-100.00")}, {FederalTax, m("-7.00")}, {ProvincialTax, m("-8.56")}, {Bank, m("115.56")}},
         nullptr},
        {"nothing distributed: the whole total on account",
         invoiceOf115({}),
         {{Sales, m("-100.00")}, {FederalTax, m("-7.00")}, {ProvincialTax, m("-8.56")}, {Receivables, m("115.56")}},
         "115.56"},
        {"two lines on one account",
         document(DocumentType::Invoice, {{Sales, "60.00"}, {Sales, "40.00"}}),
         {{Sales, m("-100.00")}, {Receivables, m("100.00")}},
         "100.00"},
        {"lines on three accounts",
         document(DocumentType::Invoice, {{Services, "10.00"}, {Sales, "20.00"}, {OtherIncome, "30.00", "2.10"}}),
         {{Services, m("-10.00")}, {Sales, m("-20.00")}, {OtherIncome, m("-30.00")}, {FederalTax, m("-2.10")},
          {Receivables, m("62.10")}},
         "62.10"},
        {"a text line's account gets its 0.00 line",
         document(DocumentType::Invoice, {{Services, "10.00"}, {Sales, "0.00", "0.00", "0.00", "N  "}}),
         {{Services, m("-10.00")}, {Sales, m("0.00")}, {Receivables, m("10.00")}},
         "10.00"},
    };
    // The cases run in turn on one company, so each compares the client with itself just before
    // its own save, and the numbers run 1001, 1002 and on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = client();
        const SavedDocument saved = save(c.document);
        EXPECT_EQ(entryOf(saved.number.c_str()), c.entry);
        const auto receivables = table("car");
        // Without a receivable row nothing reaches the balance, so the expected change is 0.
        const db::Money onAccount = c.onAccount ? m(c.onAccount) : db::Money();
        if (c.onAccount) {
            ASSERT_FALSE(receivables.empty());
            EXPECT_EQ(receivables.back().at("Car_invoice").toText(), saved.number);
            EXPECT_EQ(receivables.back().at("Car_amount").toMoney(), onAccount);
        } else {
            // No receivable row may carry this invoice's number.
            EXPECT_TRUE(std::none_of(receivables.begin(), receivables.end(),
                                     [&](const RowValues& r) { return r.at("Car_invoice").toText() == saved.number; }));
        }
        const auto after = client();
        EXPECT_EQ(after.at("Cli_current_bal").toMoney() - before.at("Cli_current_bal").toMoney(), onAccount);
        // The month's sales take the grand total whatever the payments.
        EXPECT_EQ(after.at("Cli_sales_mth").toMoney() - before.at("Cli_sales_mth").toMoney(),
                  c.document.header.gTotal);
        EXPECT_EQ(after.at("Cli_last_sale").toMoney(), c.document.header.gTotal);
    }
    // Six saves from 1000 leave the invoice counter at 1006.
    EXPECT_EQ(counter("Ctrl_fa_invoice"), 1000 + std::ssize(cases));
}

// Two kinds on the receivables account: the receivable and the balance take both.
TEST_F(DocumentSaveTest, TwoKindsOnTheReceivablesAccountBothReachTheClient)
{
    // Payment kind 2 is pointed at the receivables account as well.
    setControl({{"Ctrl_pmt_accnt2", std::int64_t{Receivables}}});
    save(invoiceOf115({{2, "15.56"}, {OnAccountKind, "100.00"}}));
    EXPECT_EQ(entryOf("1001"), (Entry{{Sales, m("-100.00")},
                                      {FederalTax, m("-7.00")},
                                      {ProvincialTax, m("-8.56")},
                                      {Receivables, m("15.56")},
                                      {Receivables, m("100.00")}}));
    // Both amounts on receivables, 15.56 + 100.00, go into one receivable row of 115.56.
    ASSERT_EQ(table("car").size(), 1u);
    EXPECT_EQ(table("car")[0].at("Car_amount").toMoney(), m("115.56"));
    EXPECT_EQ(client().at("Cli_current_bal").toMoney(), m("115.56"));
}

TEST_F(DocumentSaveTest, InTheOpeningPeriodLinesCarryPeriodZero)
{
    // At period 0 the amounts reach Glm_current14 and leave Glm_current1 at 0.00.
    setControl({{"Ctrl_fa_period", std::int64_t{0}}});
    save(invoiceOf115());
    for (const auto& line : table("gla"))
        EXPECT_EQ(line.at("Gla_period").toInt(), 0);
    EXPECT_EQ(account(Sales).at("Glm_current14").toMoney(), m("-100.00"));
    EXPECT_EQ(account(Sales).at("Glm_current1").toMoney(), m("0.00"));
    expectOnServer("gla", "Gla_period", "Gla_reference", "1001", {"0", "0", "0", "0"});
}

// Orders and quotes are numbered and stored; they post nothing.
TEST_F(DocumentSaveTest, OrdersAndQuotesAreStoredWithoutPosting)
{
    // The tables a posting would touch, without ctrl, whose counters do move here.
    const auto postings = [&] {
        auto tables = books();
        tables.erase("ctrl");
        for (const char* name : {"car", "cli", "slsm"})
            tables[name] = table(name);
        return tables;
    };
    const auto before = postings();
    // Each type counts on its own: the first order and the first quote are both 1001, the second
    // order is 1002, and the invoice counter stays at 1000.
    EXPECT_EQ(save(document(DocumentType::Order, {{Sales, "60.00"}, {Sales, "40.00", "2.80"}})).number, "1001");
    EXPECT_EQ(save(document(DocumentType::Quote, {{Sales, "5.00"}})).number, "1001");
    EXPECT_EQ(save(document(DocumentType::Order, {{Sales, "5.00"}})).number, "1002");
    EXPECT_EQ(counter("Ctrl_fa_order"), 1002);
    EXPECT_EQ(counter("Ctrl_fa_quote"), 1001);
    EXPECT_EQ(counter("Ctrl_fa_invoice"), 1000);
    EXPECT_EQ(headers(), (std::set<std::pair<std::string, std::string>>{{"2", "1001"}, {"2", "1002"}, {"3", "1001"}}));
    EXPECT_EQ(linesOf("2", "1001").size(), 2u);
    // Order 1002 holds one line of 5.00, so its grand total is 5.00.
    EXPECT_EQ(row("fahdr", "Fahdr_invoice", "1002").at("Fahdr_g_total").toMoney(), m("5.00"));
    EXPECT_EQ(postings(), before) << "no ledger, receivable, client or salesrep change";
}

// A loaded order or quote is replaced by the saved document: kept under its own number, or
// deleted when the document takes a new one. Order 41 beside it stays.
void DocumentSaveTest::expectReplaced(const Replacement& c)
{
    // The source gets 3 lines and order 41 gets 2, the latter to show that a neighbour is left
    // alone.
    storeDocument(c.sourceType, c.sourceNumber, 3);
    storeDocument(DocumentType::Order, "41", 2);
    // The counters as they stand before the save, to find which one moved.
    const auto counters = table("ctrl").at(0);
    DocumentToSave made = document(c.type, {{Sales, "25.00"}});
    // The saved header's order reference is the source number read as an integer.
    made.header.order = std::atoi(c.sourceNumber);
    made.source = LoadedDocument{c.sourceType, c.sourceNumber};
    made.newNumber = c.newNumber;
    EXPECT_EQ(save(made).number, c.saved.second);

    EXPECT_EQ(headers(), (std::set<std::pair<std::string, std::string>>{c.saved, {"2", "41"}}));
    const auto lines = linesOf(c.saved.first.c_str(), c.saved.second.c_str());
    ASSERT_EQ(lines.size(), 1u) << "the stored lines are gone, the typed one is written";
    EXPECT_EQ(lines[0].at("Fadet_total").toMoney(), m("25.00"));
    EXPECT_EQ(linesOf("2", "41").size(), 2u);
    // Three fadet rows in all: the saved line and order 41's two; the source's three are gone.
    EXPECT_EQ(table("fadet").size(), 3u);
    EXPECT_EQ(row("fahdr", "Fahdr_invoice", c.saved.second.c_str()).at("Fahdr_order").toInt(), std::atoi(c.sourceNumber));
    for (const char* field : {"Ctrl_fa_invoice", "Ctrl_fa_order", "Ctrl_fa_quote"}) {
        // Only the saved type's counter moves, and only for a new number or an invoice: a quote
        // made into an order moves Ctrl_fa_order by 1, while a reloaded order moves nothing.
        const bool moves = c.newNumber || c.type == DocumentType::Invoice;
        const bool itsCounter = std::string(field) == counterField(c.type);
        EXPECT_EQ(counter(field), counters.at(field).toInt() + (moves && itsCounter ? 1 : 0)) << field;
    }
}

TEST_F(DocumentSaveTest, AnOrderReloadedKeepsItsNumber)
{
    // Same type, same number, no new number: the order is rewritten as order 40.
    expectReplaced({DocumentType::Order, DocumentType::Order, "40", false, {"2", "40"}});
}

TEST_F(DocumentSaveTest, AQuoteReloadedKeepsItsNumber)
{
    expectReplaced({DocumentType::Quote, DocumentType::Quote, "12", false, {"3", "12"}});
}

TEST_F(DocumentSaveTest, AQuoteMadeIntoAnOrderTakesANewNumberAndGoes)
{
    // A new number makes the order 1001 and deletes quote 12.
    expectReplaced({DocumentType::Order, DocumentType::Quote, "12", true, {"2", "1001"}});
}

TEST_F(DocumentSaveTest, AnOrderMadeIntoAnInvoiceTakesTheNextInvoiceNumberAndGoes)
{
    // newNumber is false, yet the invoice takes 1001 from the invoice counter and order 40 is
    // deleted.
    expectReplaced({DocumentType::Invoice, DocumentType::Order, "40", false, {"1", "1001"}});
    // On the server, the invoice's header keeps 40 as its order reference.
    expectOnServer("fahdr", "Fahdr_order", "Fahdr_doc", "1", {"40"});
}

// Refused before anything is written, with a message that names what is wrong.
TEST_F(DocumentSaveTest, RefusalsWriteNothing)
{
    // Order 40 is a source for the cases that load it, and invoice 2001 is the number that one
    // case runs into.
    storeDocument(DocumentType::Order, "40", 2);
    insertRow(company(), "fahdr", {{"Fahdr_doc", "1"}, {"Fahdr_invoice", "2001"}, {"Fahdr_client", "ABC"}});
    // Puts in a receivable row with the example invoice's client, number 1001 and date, which the
    // save then meets.
    const auto takeTheSale = [&] {
        layOutOpenRow("car",
                  {{"Car_client", "ABC"},
                   {"Car_invoice", "1001"},
                   {"Car_ref", ""},
                   {"Car_date", db::Date{2025, 3, 14}},
                   {"Car_type", "1"},
                   {"Car_amount", m("1.00")}});
    };

    DocumentToSave missingSales = document(DocumentType::Invoice, {{Sales, "50.00"}, {4999, "50.00"}});
    missingSales.source = LoadedDocument{DocumentType::Order, "40"};
    DocumentToSave unknownClient = invoiceOf115();
    unknownClient.header.client = "NOBODY";
    DocumentToSave goneSource = document(DocumentType::Order, {{Sales, "5.00"}});
    goneSource.source = LoadedDocument{DocumentType::Quote, "77"};
    // Its case sets the invoice counter to 2000, so this invoice would take 2001, which is already
    // stored.
    DocumentToSave keptOnATakenNumber = document(DocumentType::Invoice, {{Sales, "5.00"}});
    // What a form may hand over wrongly: a header that counts a line it does not hand over, a
    // text line that still carries a product's amounts, a header whose taxes or total do not add
    // up, a date never given, an order line on an account not in the chart.
    DocumentToSave lineLeftOut = document(DocumentType::Order, {});
    // The header counts 10.00 while no line is handed over.
    lineLeftOut.header.total = lineLeftOut.header.gTotal = m("10.00");
    // Line code "N  " with price 0 marks a text line, yet it keeps 17.99 and its taxes.
    DocumentToSave textLineWithAmounts = document(DocumentType::Invoice, {{Sales, "17.99", "1.26", "1.44"}});
    textLineWithAmounts.lines[0].lineCode = "N  ";
    textLineWithAmounts.lines[0].price = 0;
    DocumentToSave taxNotSummed = invoiceOf115();
    // One cent more than the line's 7.00.
    taxNotSummed.header.tax1 = m("7.01");
    DocumentToSave totalNotAdded = invoiceOf115();
    // One cent more than 100.00 + 7.00 + 8.56.
    totalNotAdded.header.gTotal = m("115.57");
    DocumentToSave undated = invoiceOf115();
    // A default Date, the date never given.
    undated.header.date = db::Date();
    DocumentToSave orderOnMissingAccount = document(DocumentType::Order, {{Sales, "50.00"}, {4999, "50.00"}});

    // Each refused document is named by the number it would take, 1001, except in the taken-number
    // case. A distribution of 50.00 + 65.00 = 115.00 falls 0.56 short of 115.56, shown as -0.56.
    // The last French case has no arrange: the counter set by the case before it is still there,
    // since a refusal writes nothing.
    const Refusal cases[] = {
        {"a sales account not in the chart", {}, missingSales, l10n::English,
         "Invoice 1001 cannot be saved: the sales account 4999 of line 2 does not exist."},
        {"in French", {}, missingSales, l10n::French,
         "La facture 1001 ne peut pas être enregistrée : le compte de vente 4999 de la ligne 2 n'existe pas."},
        {"an order's sales account not in the chart", {}, orderOnMissingAccount, l10n::English,
         "Order 1001 cannot be saved: the sales account 4999 of line 2 does not exist."},
        {"a line counted but not handed over", {}, lineLeftOut, l10n::English,
         "Order 1001 cannot be saved: its sub-total (10.00) is not the sum of its lines (0.00)."},
        {"a text line with a product's amounts", {}, textLineWithAmounts, l10n::English,
         "Invoice 1001 cannot be saved: the total of line 1 (17.99) is not its quantity shipped times its price less "
         "its discount (0.00)."},
        {"tax 1 not the sum of the lines", {}, taxNotSummed, l10n::English,
         "Invoice 1001 cannot be saved: its tax 1 (7.01) is not the sum of its lines (7.00)."},
        {"in French", {}, taxNotSummed, l10n::French,
         "La facture 1001 ne peut pas être enregistrée : le champ taxe 1 (7.01) n'est pas la somme de ses lignes (7.00)."},
        {"a total that is not the sub-total and the taxes", {}, totalNotAdded, l10n::English,
         "Invoice 1001 cannot be saved: its total (115.57) is not its sub-total plus its taxes (115.56)."},
        {"no date", {}, undated, l10n::English, "Invoice 1001 cannot be saved: it has no date."},
        {"a distribution short of the total", {}, invoiceOf115({{CashKind, "50.00"}, {OnAccountKind, "65.00"}}),
         l10n::English, "Invoice 1001 cannot be posted: the lines are out of balance by -0.56."},
        {"an unknown client", {}, unknownClient, l10n::English, "The client NOBODY does not exist."},
        {"the loaded quote is gone", {}, goneSource, l10n::English,
         "Quote 77 is no longer there: it was saved or deleted on another workstation."},
        {"the receivables already hold the sale", takeTheSale, invoiceOf115(), l10n::English,
         "Invoice 1001 cannot be posted: the client's account already holds a sale of that number on that date."},
        {"the number is another invoice's", [&] { setControl({{"Ctrl_fa_invoice", std::int64_t{2000}}}); },
         keptOnATakenNumber, l10n::English, "Invoice 2001 already exists."},
        {"the invoice counter at its last number",
         [&] { setControl({{"Ctrl_fa_invoice", std::int64_t{2'147'483'647}}}); }, invoiceOf115(), l10n::English,
         "The invoice numbers have run out: 2147483647 is the last number the control record can hold."},
        {"in French", {}, invoiceOf115(), l10n::French,
         "Les numéros de facture sont épuisés : 2147483647 est le dernier numéro que le fichier de contrôle peut "
         "contenir."},
    };
    // Run in order on one company; each comparison also shows that the earlier refusals left the
    // tables as they were.
    for (const Refusal& c : cases)
        expectRefused(c);
}

// What no form types but a form could hand over: each refused with a message naming the field or
// line at fault, no table the save writes holding a row more, nothing changed.
TEST_F(DocumentSaveTest, ADocumentTheFormCouldNotHaveTypedIsRefused)
{
    DocumentToSave noDueDate = invoiceOf115();
    // A default Date leaves the invoice without a due date.
    noDueDate.header.dueDate = db::Date();
    // 10.00 at 7 %, and 8 % of 10.70 at this postal code: the taxes a product line would have.
    DocumentToSave textLineWithAnAmount =
        document(DocumentType::Invoice, {{Sales, "20.00"}, {Sales, "10.00", "0.70", "0.86", "N  "}});
    // 0.70 of tax 1 on a line whose tax1Code is false, where the codes give 0.00.
    DocumentToSave untaxedLineWithTaxes = document(DocumentType::Invoice, {{Sales, "10.00", "0.70"}});
    untaxedLineWithTaxes.lines[0].tax1Code = false;
    // 1000.00 of tax 1 on 10.00, where 7 % gives 0.70.
    DocumentToSave taxBeyondItsRate = document(DocumentType::Invoice, {{Sales, "5.00"}, {Sales, "10.00", "1000.00"}});
    // Price 10 less 150 % gives the line's -5.00, so only the discount's range refuses it.
    DocumentToSave discountBeyondTheWhole = document(DocumentType::Invoice, {{Sales, "-5.00"}});
    discountBeyondTheWhole.lines[0].price = 10;
    discountBeyondTheWhole.lines[0].discount = 150;
    // 10 less -0.5 % is 10.05, the line's total, so again only the range refuses it.
    DocumentToSave negativeDiscount = document(DocumentType::Order, {{Sales, "10.05"}});
    negativeDiscount.lines[0].price = 10;
    negativeDiscount.lines[0].discount = -0.5;
    DocumentToSave noLine = document(DocumentType::Invoice, {});
    DocumentToSave dueBeforeItsDate = invoiceOf115();
    // One day before the invoice's date.
    dueBeforeItsDate.header.dueDate = db::Date::fromQDate(dueBeforeItsDate.header.date.toQDate().addDays(-1));
    // Price 10 and total 10.00 stay fixed; only the discount varies.
    const auto discountOf = [](double discount) {
        DocumentToSave made = document(DocumentType::Invoice, {{Sales, "10.00"}});
        made.lines[0].price = 10;
        made.lines[0].discount = discount;
        return made;
    };

    // The last case lowers the federal rate to 5 % after the lines were worked out at 7 %, so the
    // save expects 5 % of 100.00, which is 5.00.
    const Refusal cases[] = {
        {"a blank due date", {}, noDueDate, l10n::English, "Invoice 1001 cannot be saved: it has no due date."},
        {"in French", {}, noDueDate, l10n::French,
         "La facture 1001 ne peut pas être enregistrée : elle n'a pas de date d'échéance."},
        {"a text line carrying an amount and its taxes", {}, textLineWithAnAmount, l10n::English,
         "Invoice 1001 cannot be saved: line 2 is a line of text, which carries no amount and no tax."},
        {"a line marked untaxed carrying a tax", {}, untaxedLineWithTaxes, l10n::English,
         "Invoice 1001 cannot be saved: the tax 1 of line 1 (0.70) is not what its tax codes and the company's rates "
         "give (0.00)."},
        {"a tax 1 beyond its rate", {}, taxBeyondItsRate, l10n::English,
         "Invoice 1001 cannot be saved: the tax 1 of line 2 (1000.00) is not what its tax codes and the company's "
         "rates give (0.70)."},
        {"in French", {}, taxBeyondItsRate, l10n::French,
         "La facture 1001 ne peut pas être enregistrée : la taxe 1 de la ligne 2 (1000.00) n'est pas ce que donnent "
         "ses codes de taxe et les taux de la compagnie (0.70)."},
        {"a discount of 150 %", {}, discountBeyondTheWhole, l10n::English,
         "Invoice 1001 cannot be saved: the discount of line 1 (150 %) is not between 0 and 100 %."},
        {"a discount below 0, in French", {}, negativeDiscount, l10n::French,
         "La commande 1001 ne peut pas être enregistrée : l'escompte de la ligne 1 (-0.5 %) n'est pas entre 0 et "
         "100 %."},
        {"no line at all", {}, noLine, l10n::English, "Invoice 1001 cannot be saved: it has no line."},
        // Overdue before it was issued: refused as a blank due date is.
        {"a due date before the date", {}, dueBeforeItsDate, l10n::English,
         "Invoice 1001 cannot be saved: its due date is before its date."},
        {"in French", {}, dueBeforeItsDate, l10n::French,
         "La facture 1001 ne peut pas être enregistrée : sa date d'échéance précède sa date."},
        // A value that is no number is named as it stands, not as the 0 it would print as.
        {"a discount that is no number", {}, discountOf(std::numeric_limits<double>::quiet_NaN()), l10n::English,
         "Invoice 1001 cannot be saved: the discount of line 1 (nan %) is not between 0 and 100 %."},
        {"an infinite discount", {}, discountOf(std::numeric_limits<double>::infinity()), l10n::English,
         "Invoice 1001 cannot be saved: the discount of line 1 (inf %) is not between 0 and 100 %."},
        {"a discount infinitely below 0, in French", {}, discountOf(-std::numeric_limits<double>::infinity()),
         l10n::French,
         "La facture 1001 ne peut pas être enregistrée : l'escompte de la ligne 1 (-inf %) n'est pas entre 0 et "
         "100 %."},
        // Lines worked out before the company's rates changed are not saved at the old rates.
        {"taxes at rates the company no longer has", [&] { setControl({{"Ctrl_fed_rate", 5.0}}); }, invoiceOf115(),
         l10n::English,
         "Invoice 1001 cannot be saved: the tax 1 of line 1 (7.00) is not what its tax codes and the company's rates "
         "give (5.00)."},
    };
    // As above, each case also shows that the earlier ones wrote nothing.
    for (const Refusal& c : cases)
        expectRefused(c);
}

// Taxed, untaxed and discounted lines and a text line of a client subject to both taxes, at either
// rule of the ship-to postal code, are saved as the form works them out.
TEST_F(DocumentSaveTest, LinesAsTheFormWorksThemOutAreSaved)
{
    // 3 × 19.99 less 10 % is 53.97; 7 % of it 3.78; 8 % of 57.75 (tax on tax here) 4.62.
    DocumentToSave mixed = document(DocumentType::Invoice, {{Sales, "100.00", "7.00", "8.56"},
                                                            {Services, "20.00"},
                                                            {OtherIncome, "30.00", "2.10"},
                                                            {Sales, "53.97", "3.78", "4.62"},
                                                            {Sales, "0.00", "0.00", "0.00", "n"}});
    // 3 × 19.99 = 59.97, and less 10 % that is 53.973, rounded to 53.97.
    mixed.lines[3].qtyOrder = mixed.lines[3].qtyShip = 3;
    mixed.lines[3].price = 19.99;
    mixed.lines[3].discount = 10;
    // Nothing shipped and both tax codes set: the text line still carries 0.00 of each tax.
    mixed.lines[4].qtyShip = 0;
    mixed.lines[4].tax1Code = mixed.lines[4].tax2Code = true;
    // At a postal code of B, tax 1 is at the second provincial rate (13 %) and tax 2 on the total alone.
    DocumentToSave elsewhere = document(DocumentType::Order, {{Sales, "100.00", "13.00", "8.00"}, {Sales, "10.00"}});
    // Lower case: the first letter is upper-cased to B, which selects provincial2 for tax 1.
    elsewhere.header.shpCp = "b3h 1a1";
    // A 100 % discount brings the line to 0.00, so the sub-total and the grand total drop its
    // 10.00.
    elsewhere.lines[1].discount = 100;
    elsewhere.lines[1].price = 10;
    elsewhere.lines[1].total = db::Money();
    elsewhere.header.total = elsewhere.header.total - m("10.00");
    elsewhere.header.gTotal = elsewhere.header.gTotal - m("10.00");

    const struct {
        const char* name;
        DocumentToSave document;
        const char* type;
    } cases[] = {{"taxed, untaxed, discounted and text lines", mixed, "1"}, {"shipped to B", elsewhere, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedDocument saved = save(c.document);
        // Every line handed over is stored.
        EXPECT_EQ(linesOf(c.type, saved.number.c_str()).size(), c.document.lines.size());
    }
    // The invoice's taxes are 7.00 + 2.10 + 3.78 = 12.88 and 8.56 + 4.62 = 13.18, read raw as
    // 128800 and 131800.
    if (!onServer()) {
        EXPECT_EQ(storedBySqlite("SELECT Fahdr_tax1 || ' ' || Fahdr_tax2 FROM fahdr WHERE Fahdr_doc = '1'"),
                  "128800 131800");
    }
    expectOnServer("fahdr", "Fahdr_tax2", "Fahdr_doc", "1", {"131800"});
}

// A failure inside the transaction, after the ledger, the source's deletion and the counter are
// written, rolls all of them back.
TEST_F(DocumentSaveTest, AFailureInTheReceivableInsertLeavesEverythingAsItWas)
{
    // The trigger is planted through the sqlite3 program, which only reaches the file storage.
    if (onServer())
        GTEST_SKIP() << "the failure is planted with the sqlite3 program";
    storeDocument(DocumentType::Order, "40", 2);
    QProcess sqlite;
    // A trigger that aborts every insert into car, so the save fails at its receivable row, after
    // its earlier writes.
    sqlite.start("sqlite3", {QString::fromStdString((company() / db::Database::FileName).string()),
                             "CREATE TRIGGER refuse_sale BEFORE INSERT ON car"
                             " BEGIN SELECT RAISE(ABORT, 'planted failure'); END;"});
    // Allows 30 s for sqlite3 to finish; a nonzero exit shows its error output.
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    // Taken after order 40 is stored and the trigger is in place.
    const auto before = everything();
    DocumentToSave made = invoiceOf115();
    made.source = LoadedDocument{DocumentType::Order, "40"};
    // Any exception will do; what matters is the state checked below.
    EXPECT_ANY_THROW(save(made));
    EXPECT_EQ(everything(), before);
}

// Another workstation holds the control record: the save waits for it, and a user who stops
// waiting has nothing written, the number not taken; once it is free the save goes through.
TEST_F(DocumentSaveTest, TheSaveWaitsForTheControlRecordAndAbandoningWritesNothing)
{
    storeDocument(DocumentType::Order, "40", 2);
    DocumentToSave made = invoiceOf115();
    made.source = LoadedDocument{DocumentType::Order, "40"};
    // Taken before the other workstation opens.
    const auto before = everything();
    {
        // A second owner and connection act as the other workstation, holding the control record's
        // lock until the block ends.
        db::Owner other;
        db::Database held(other, company());
        held.open();
        const db::RecordLock lock = held.lockRecord("ctrl", readInvoicingControl(held).id);
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        // Its one answer, false, stops the wait at the first question.
        kitcore::ScriptedLockWait abandon({false});
        // Stopping raises ui::SilentAbort, not a refusal, after exactly one question.
        EXPECT_THROW(saveDocument(books, made, l10n::English, abandon), ui::SilentAbort);
        EXPECT_EQ(abandon.questionsAsked(), 1);
    }
    EXPECT_EQ(everything(), before);
    // With the lock gone, the same document still gets 1001: the abandoned save took no number.
    EXPECT_EQ(save(made).number, "1001");
}

// A wait during which another workstation changes the books, at its first pause.
class ChangedWhileWaiting : public kitcore::ScriptedLockWait {
public:
    // Takes the change to run once, on another connection, while the save waits.
    explicit ChangedWhileWaiting(std::function<void()> change) : change_(std::move(change)) {}

protected:
    void pause(int milliseconds) override
    {
        // std::exchange empties change_ before the call, so the change runs at the first pause
        // only.
        if (change_)
            std::exchange(change_, {})();
        // Then pauses as ScriptedLockWait does.
        ScriptedLockWait::pause(milliseconds);
    }

private:
    std::function<void()> change_;
};

// Another workstation holds the control record, deletes a sales account of the invoice from the
// chart, and lets go: under its locks the save finds the account gone, refuses with the message it
// gives before them, and writes nothing.
TEST_F(DocumentSaveTest, ASalesAccountDeletedWhileTheSaveWaitsIsRefusedUnderTheLocks)
{
    // Two lines, on Sales and Services; Services is the account removed during the wait.
    const DocumentToSave made = document(DocumentType::Invoice, {{Sales, "50.00"}, {Services, "50.00"}});
    db::Owner other;
    db::Database held(other, company());
    held.open();
    // Held until the change releases it from inside the wait.
    db::RecordLock control = held.lockRecord("ctrl", readInvoicingControl(held).id);
    std::map<std::string, std::vector<RowValues>> before;
    // Under its own lock on the account, the other workstation removes Services from the chart,
    // copies the books, then lets the control record go.
    ChangedWhileWaiting wait([&] {
        db::Table chart(held, "glm");
        const std::int64_t services = chart.idByKey({Services}).value();
        db::RecordLock account = held.lockRecord("glm", services);
        chart.remove(services);
        account.release();
        // Copied after the deletion, so the final comparison sees only what the save wrote.
        before = everything();
        control.release();
    });
    db::Owner owner;
    db::Database books(owner, company());
    books.open();
    try {
        saveDocument(books, made, l10n::English, wait);
        ADD_FAILURE() << "saved";
    } catch (const DocumentSaveRefused& refused) {
        EXPECT_EQ(refused.message().toStdString(),
                  "Invoice 1001 cannot be saved: the sales account 4010 of line 2 does not exist.");
    }
    // An empty copy means the change never ran, so the save did not wait.
    ASSERT_FALSE(before.empty()) << "the save did not wait";
    EXPECT_EQ(everything(), before);
}

// The other workstation's run (SaveHelper.cpp): its exit code, or -1 when it was killed.
int helperRun(const QStringList& arguments)
{
    // The helper's error output goes to this test's output.
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(SAVE_HELPER), arguments);
    EXPECT_TRUE(helper.waitForFinished(60000));
    // A crash or a kill is not a normal exit, and gives -1.
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

TEST_F(DocumentSaveTest, AWorkstationKilledAfterTheFirstWriteLeavesEverythingAsItWas)
{
    storeDocument(DocumentType::Order, "40", 2);
    const QString folder = QString::fromStdString(company().string());
    const auto before = everything();
    // With "die" the helper is expected to be killed after its first write; everything must then
    // be as before.
    EXPECT_EQ(helperRun({folder, "from-order", "40", "die"}), -1);
    EXPECT_EQ(everything(), before);

    // A second run goes through, so no lock and no partial write was left behind.
    EXPECT_EQ(helperRun({folder, "from-order", "40"}), 0) << "nothing left locked";
    EXPECT_EQ(headers(), (std::set<std::pair<std::string, std::string>>{{"1", "1001"}}));
    EXPECT_EQ(counter("Ctrl_fa_invoice"), 1001);
    // The run from order 40 gives invoice 1001 and puts 115.56 on the client's balance.
    EXPECT_EQ(client().at("Cli_current_bal").toMoney(), m("115.56"));
    expectOnServer("fahdr", "Fahdr_invoice", "Fahdr_client", "ABC", {"1001"});
}

// Two workstations each save 100 invoices at once: 200 consecutive numbers, each once, each
// entry balanced, and the client's balance the sum of its receivable rows.
TEST_F(DocumentSaveTest, TwoWorkstationsSavingAtOnceTakeConsecutiveNumbers)
{
    constexpr int Each = 100;
    const QString folder = QString::fromStdString(company().string());
    std::vector<std::unique_ptr<tamdesk::test::PeerProcess>> workstations;
    for (int w = 0; w < 2; ++w) {
        // Each helper gets the company folder, "many" and the count of invoices to save.
        auto& process = workstations.emplace_back(std::make_unique<tamdesk::test::PeerProcess>(
            QStringLiteral(SAVE_HELPER), QStringList{folder, "many", QString::number(Each)}));
        // Each reports ready before being told to go, so both start their saves together.
        ASSERT_EQ(process->readLine(), "ready");
    }
    for (auto& process : workstations)
        process->write("go");
    for (auto& process : workstations) {
        // Up to 240 s each; each then prints how many invoices it saved.
        ASSERT_TRUE(process->succeeded(240000));
        EXPECT_EQ(process->unread().trimmed().toInt(), Each);
    }

    // 200 saves from 1000 leave the counter at 1200, and the numbers must be 1001 to 1200.
    EXPECT_EQ(counter("Ctrl_fa_invoice"), 1000 + 2 * Each);
    std::set<std::string> expected;
    for (int number = 1001; number <= 1000 + 2 * Each; ++number)
        expected.insert(std::to_string(number));
    std::multiset<std::string> numbers;
    for (const auto& header : table("fahdr"))
        numbers.insert(header.at("Fahdr_invoice").toText());
    // The multiset's size catches a number stored twice, which the set comparison alone would
    // hide.
    EXPECT_EQ(numbers.size(), size_t(2 * Each));
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()), expected);

    std::map<std::string, db::Money> entrySums;
    for (const auto& line : table("gla"))
        entrySums[line.at("Gla_reference").toText()] += line.at("Gla_amount").toMoney();
    // One entry per invoice, each summing to 0.
    EXPECT_EQ(entrySums.size(), size_t(2 * Each));
    for (const auto& [reference, sum] : entrySums)
        EXPECT_EQ(sum, db::Money()) << reference;
    db::Money receivable;
    for (const auto& row : table("car"))
        receivable += row.at("Car_amount").toMoney();
    // The balance is the sum of the receivable rows, 200 of them.
    EXPECT_EQ(client().at("Cli_current_bal").toMoney(), receivable);
    EXPECT_EQ(table("car").size(), size_t(2 * Each));
    if (onServer()) {
        // On the server the header rows are also counted there.
        EXPECT_EQ(companydb::test::serverRowCount(company().filename().string(), "fahdr"), 2 * Each);
    }
}

} // namespace
