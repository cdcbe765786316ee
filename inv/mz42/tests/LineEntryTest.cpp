// The lines of a document as they are typed into the work table, without a window: filled from the
// product, text lines, amounts and header totals at each change, the ship-to postal code, the
// credit warning, lines of a loaded document; and orders and quotes read back by their number.
#include "LineEntry.h"
#include "StoredDocuments.h"

#include "LedgerFixture.h"

#include "companydb/WorkTables.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tamdesk;
using namespace tamdesk::inv;
// Amounts written as the ledger tests write them.
constexpr auto m = &tamdesk::gl::test::money;

namespace {

// Each test starts from a company holding one product, AB/X1: both taxes, sales account 4100, and
// prices 19.99, 18, 17, 16 and 15 on lists 1 to 5. The entry runs over a fresh work table with an
// empty document already started, so a test only sets the client and types.
class LineEntryTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // The base fixture can skip the test from its own SetUp; going on would open books of a
        // company that was never made.
        if (IsSkipped())
            return;
        // With these rates the totals below work out to 7 % for tax 1 and 8 % for tax 2. The
        // general sales account, 4000, is what a line gets when no product gives it one.
        setControl({{"Ctrl_fed_rate", 7.0}, {"Ctrl_pro_rate1", 8.0}, {"Ctrl_pro_rate2", 13.0},
                    {"Ctrl_general_sales_accnt", std::int64_t{4000}}});
        // The line code is stored padded to three characters, "AB ". A line typed "AB" still finds
        // it because the entry pads the code first.
        insertRow(company(), "ivprod",
                  {{"Ivprod_line_code", "AB "}, {"Ivprod_item_code", "X1"}, {"Ivprod_desc_1", "Widget"},
                   {"Ivprod_tax1", true}, {"Ivprod_tax2", true}, {"Ivprod_sales_accnt", std::int64_t{4100}},
                   {"Ivprod_price1", 19.99}, {"Ivprod_price2", 18.0}, {"Ivprod_price3", 17.0},
                   {"Ivprod_price4", 16.0}, {"Ivprod_price5", 15.0}});
        books_ = std::make_unique<db::Database>(owner_, company());
        books_->open();
        // Read only once the control record holds the rates above, so that every computation of
        // the entry uses them.
        control_ = readEntryControl(*books_);
        table_ = std::make_unique<db::Dataset>(*books_);
        table_->setTableName(companydb::createWorkTable(*books_, "fadettmp", 1, *books_, "fadettmp01"));
        table_->open();
        entry_ = std::make_unique<LineEntry>(*table_, *books_, control_);
        // A document of type "1" with no number. This is the doc the loaded lines are later seen
        // to carry.
        entry_->startDocument("1", "");
    }

    void TearDown() override
    {
        // Released in the reverse order of construction: the entry uses the table and the books,
        // and the table uses the books, so none may outlive what it uses.
        entry_.reset();
        table_.reset();
        books_.reset();
        LedgerFixture::TearDown();
    }

    // A new line, its fields typed one after the other as the grid stores them.
    void typeLine(std::initializer_list<std::pair<const char*, db::Value>> fields)
    {
        // Fields are set in the order given, and setting a field is where the entry reacts: a code
        // can be refused as it is set, and the line is filled from the product. The line code must
        // therefore come before the item code.
        lines().append();
        for (const auto& [name, value] : fields)
            lines()[name].setValue(value);
        lines().post();
    }

    // Changes one field of the current line, as the grid does.
    void change(const char* name, const db::Value& value)
    {
        lines().edit();
        lines()[name].setValue(value);
        lines().post();
    }

    db::Dataset& lines() { return *table_; }
    LineEntry& entry() { return *entry_; }
    const DocumentTotals& totals() { return entry_->totals(); }

    db::Owner owner_;
    std::unique_ptr<db::Database> books_;
    EntryControl control_;
    std::unique_ptr<db::Dataset> table_;
    std::unique_ptr<LineEntry> entry_;
};

// Price list 1, a 10 % discount and both taxes, so AB/X1 bills 19.99 less 10 %, 17.99. A credit
// limit of 0 means no warning is ever given, as the credit test shows.
const DocumentClient taxedClient{{.priceList = 1, .discount = 10, .taxFed = true, .taxPro = true}, 0, {}};

TEST_F(LineEntryTest, AProductLineIsFilledFromTheProductByThePaddedCodeAndTheClientsList)
{
    struct Case {
        int priceList;
        bool taxFed;
        double price;
        bool tax1Code;
    };
    // List 0 takes price 1 (19.99) and list 3 takes price 3 (17.00). List 7 matches none of the
    // five, so the price is 0. The tax 1 code follows the client's federal tax flag.
    for (const Case c : {Case{0, true, 19.99, true}, Case{3, true, 17.0, true}, Case{7, false, 0.0, false}}) {
        // A fresh document for each case, so the current line is always the one just typed.
        entry().startDocument("1", "");
        entry().setClient({{.priceList = c.priceList, .discount = 0, .taxFed = c.taxFed, .taxPro = true}, 0, {}});
        typeLine({{"Fadet_line_code", db::Value("AB")}, {"Fadet_item_code", db::Value("X1")}});
        SCOPED_TRACE(c.priceList);
        EXPECT_EQ(lines()["Fadet_line_code"].asText(), "AB ");
        EXPECT_EQ(lines()["Fadet_desc"].asText(), "Widget");
        EXPECT_EQ(lines()["Fadet_price"].asFloat(), c.price);
        EXPECT_EQ(lines()["Fadet_qty_ship"].asFloat(), 1.0);
        EXPECT_EQ(lines()["Fadet_sales_accnt"].asInteger(), 4100);
        EXPECT_EQ(lines()["Fadet_tax1_code"].asBoolean(), c.tax1Code);
        EXPECT_EQ(lines()["Fadet_total"].asMoney(), db::Money::fromDouble(c.price));
    }
}

TEST_F(LineEntryTest, ACodeOfNoProductIsRefusedAndTheLineKeepsWhatItHeld)
{
    entry().setClient(taxedClient);
    typeLine({{"Fadet_line_code", db::Value("AB")}, {"Fadet_item_code", db::Value("X1")}});
    lines().edit();
    // The refusal is thrown from setValue itself. Cancelling the edit then brings back the line as
    // it was posted.
    EXPECT_THROW(lines()["Fadet_item_code"].setValue(db::Value("NOPE")), ProductMissing);
    lines().cancel();
    EXPECT_EQ(lines()["Fadet_item_code"].asText(), "X1");
    // The total is still 17.99: the refused code changed neither the line nor the header.
    EXPECT_EQ(totals().total, m("17.99"));
}

TEST_F(LineEntryTest, TextLinesCarryNoAmount)
{
    entry().setClient(taxedClient);
    // A line code "n" and nothing else makes a text line, billed one with no price.
    typeLine({{"Fadet_line_code", db::Value("n")}});
    EXPECT_EQ(lines()["Fadet_qty_order"].asFloat(), 1.0);
    EXPECT_EQ(lines()["Fadet_price"].asFloat(), 0.0);
    // A line given only a description gets a quantity of 0, not a null one.
    typeLine({{"Fadet_desc", db::Value("Delivered Monday")}});
    EXPECT_FALSE(lines()["Fadet_qty_order"].isNull());
    EXPECT_EQ(lines()["Fadet_qty_order"].asFloat(), 0.0);
    EXPECT_EQ(lines()["Fadet_sales_accnt"].asInteger(), 4000) << "the general sales account of a new line";
    EXPECT_EQ(totals().gTotal, db::Money());
}

// A filled product line whose code becomes "N" carries nothing any more, its header with it; a
// new line typed "n" is billed one too.
TEST_F(LineEntryTest, AProductLineMadeTextIsWorkedOutAgain)
{
    entry().setClient(taxedClient);
    typeLine({{"Fadet_line_code", db::Value("AB")}, {"Fadet_item_code", db::Value("X1")}});
    ASSERT_EQ(totals().gTotal, m("20.69")) << "17.99 with 1.26 and 1.44";
    for (const char* code : {"N", "n"}) {
        SCOPED_TRACE(code);
        // Upper and lower case both make the line text. The second pass starts from the line the
        // first pass already made text, and must leave it the same.
        change("Fadet_line_code", db::Value(code));
        EXPECT_EQ(lines()["Fadet_qty_order"].asFloat(), 1.0);
        EXPECT_EQ(lines()["Fadet_qty_ship"].asFloat(), 1.0);
        EXPECT_EQ(lines()["Fadet_price"].asFloat(), 0.0);
        for (const char* amount : {"Fadet_total", "Fadet_tax1", "Fadet_tax2"}) {
            EXPECT_EQ(lines()[amount].asMoney(), db::Money()) << amount;
        }
        for (db::Money amount : {totals().total, totals().tax1, totals().tax2, totals().gTotal}) {
            EXPECT_EQ(amount, db::Money());
        }
    }
    typeLine({{"Fadet_line_code", db::Value("n")}});
    EXPECT_EQ(lines()["Fadet_qty_ship"].asFloat(), 1.0);
    EXPECT_EQ(totals().gTotal, db::Money());
}

// A line given only a quantity and a price is part of the document, on the general sales account.
TEST_F(LineEntryTest, ALineWithoutCodeOrDescriptionButWithAmountsIsALine)
{
    entry().setClient(taxedClient);
    typeLine({{"Fadet_qty_order", db::Value(1.0)}, {"Fadet_price", db::Value(10.0)}});
    // A line holding only a discount is left out of entry().lines(), so one line is counted, not
    // two.
    typeLine({{"Fadet_discount", db::Value(5.0)}}); // left as it came: no part of the document
    const std::vector<DocumentLine> typed = entry().lines();
    ASSERT_EQ(typed.size(), 1U);
    EXPECT_EQ(typed[0].total, m("10.00"));
    EXPECT_EQ(typed[0].salesAccnt, 4000);
    EXPECT_EQ(totals().total, m("10.00"));
    EXPECT_TRUE(entry().hasLines());
}

TEST_F(LineEntryTest, TheHeaderTotalsFollowEveryChangeAndDeletion)
{
    entry().setClient(taxedClient);
    entry().setShipToPostalCode("K1A 0B1");
    typeLine({{"Fadet_line_code", db::Value("AB")}, {"Fadet_item_code", db::Value("X1")}});
    change("Fadet_qty_order", db::Value(3.0));
    EXPECT_EQ(lines()["Fadet_qty_ship"].asFloat(), 3.0);
    // 3 × 19.99 = 59.97, less 10 % = 53.973, held as 53.97. Tax 1 is 7 % of that, 3.7779 → 3.78,
    // and tax 2 is 8 %, 4.3176 → 4.32.
    EXPECT_EQ(lines()["Fadet_total"].asMoney(), m("53.97")) << "3 x 19.99 less 10 %";
    EXPECT_EQ(totals().tax1, m("3.78"));
    EXPECT_EQ(totals().tax2, m("4.32"));
    change("Fadet_qty_ship", db::Value(2.0));
    // 2 × 19.99 = 39.98, less 10 % = 35.982 → 35.98. The quantity ordered stays 3.
    EXPECT_EQ(totals().total, m("35.98")) << "the quantity shipped is billed";
    change("Fadet_qty_ship", db::Value(3.0));

    // After the new postal code, tax 2 is 8 % of 53.97 + 3.78 = 57.75, which is 4.62. The grand
    // total is 53.97 + 3.78 + 4.62 = 62.37. The line already typed is worked out again without
    // being edited.
    entry().setShipToPostalCode("H2X 1Y4");
    EXPECT_EQ(lines()["Fadet_tax2"].asMoney(), m("4.62")) << "tax 2 on the total and tax 1, for the line already typed";
    EXPECT_EQ(totals().tax2, m("4.62"));
    EXPECT_EQ(totals().gTotal, m("62.37"));

    lines().first();
    // Removing the only line must bring all four header totals back to zero.
    lines().remove();
    for (db::Money amount : {totals().total, totals().tax1, totals().tax2, totals().gTotal}) {
        EXPECT_EQ(amount, db::Money());
    }
}

TEST_F(LineEntryTest, TheCreditWarningComesOncePastTheLimitAndNeverWithoutOne)
{
    // A limit of 1000 over a balance of 950.00 leaves 50.00. A limit of 0 must never warn. Each
    // pass starts a new document, so the second one starts with no lines.
    for (const int limit : {1000, 0}) {
        entry().startDocument("1", "");
        entry().setClient({{.priceList = 1, .discount = 0, .taxFed = false, .taxPro = false}, limit, m("950.00")});
        int warnings = 0;
        // A hook that counts each warning, so the test can check it is given once and only once.
        entry().creditLimitPassed = [&] { ++warnings; };
        typeLine({{"Fadet_line_code", db::Value("AB")}, {"Fadet_item_code", db::Value("X1")}});
        EXPECT_EQ(warnings, 0) << "19.99 keeps the balance at 969.99";
        change("Fadet_qty_order", db::Value(2.0));
        EXPECT_EQ(warnings, 0) << "39.98";
        change("Fadet_qty_order", db::Value(3.0));
        EXPECT_EQ(warnings, limit == 0 ? 0 : 1) << "59.97 passes 50.00 left under the limit " << limit;
    }
}

TEST_F(LineEntryTest, ALoadedLineKeepsItsInputsAndIsWorkedOutAtTodaysRates)
{
    entry().setShipToPostalCode("K1A 0B1");
    DocumentLine product;
    product.lineCode = "AB ";
    product.itemCode = "X1";
    product.desc = "Old words";
    product.qtyOrder = 4;
    product.qtyShip = 3;
    product.tax1Code = true;
    product.price = 19.99;
    product.discount = 10;
    product.salesAccnt = 4200;
    product.total = m("1.00"); // a stale stored total
    DocumentLine gone = product;
    gone.itemCode = "GONE";
    DocumentLine text;
    text.lineCode = "N";
    text.desc = "Thanks";
    // Refused because product GONE is not on file. Appended with a result of false, it adds no
    // line, and typed holds two lines, not three.
    EXPECT_TRUE(entry().appendLoadedLine(product));
    EXPECT_FALSE(entry().appendLoadedLine(gone));
    EXPECT_TRUE(entry().appendLoadedLine(text));
    const std::vector<DocumentLine> typed = entry().lines();
    ASSERT_EQ(typed.size(), 2U);
    EXPECT_EQ(typed[0].desc, "Old words");
    EXPECT_EQ(typed[0].salesAccnt, 4200);
    // Worked out again from the inputs kept: 3 shipped × 19.99 = 59.97, less 10 % = 53.97. Tax 1
    // is 3.78. No tax 2 is billed, since 57.75 = 53.97 + 3.78. The stored 1.00 is replaced, while
    // the description and the account 4200 are kept.
    EXPECT_EQ(typed[0].total, m("53.97"));
    EXPECT_EQ(typed[0].tax1, m("3.78"));
    // The doc comes from the document started in SetUp, not from the loaded line.
    EXPECT_EQ(typed[0].doc, "1");
    EXPECT_EQ(typed[1].desc, "Thanks");
    EXPECT_EQ(totals().gTotal, m("57.75"));
}

// A client's discount of 2.555 % and a product's price of 27.9502 hold more decimals than the line
// shows (2 and 3): whichever way the line takes them, it holds them as it shows them, 2.56 % of
// 27.950, and bills what it shows: 27.23, where the decimals it does not show would bill 27.24.
TEST_F(LineEntryTest, ACopiedDiscountOrPriceIsHeldAsTheLineShowsIt)
{
    insertRow(company(), "ivprod",
              {{"Ivprod_line_code", "AB "}, {"Ivprod_item_code", "X9"}, {"Ivprod_desc_1", "Fine widget"},
               {"Ivprod_sales_accnt", std::int64_t{4100}}, {"Ivprod_price1", 27.9502}});
    DocumentLine stored;
    stored.lineCode = "AB ";
    stored.itemCode = "X9";
    stored.qtyOrder = stored.qtyShip = 1;
    stored.price = 27.9502;
    stored.discount = 2.555;
    // The four ways a line gets its price and discount. Each must round them as the line shows
    // them.
    const std::pair<const char*, std::function<void()>> routes[] = {
        {"codes typed", [&] { typeLine({{"Fadet_line_code", db::Value("AB")}, {"Fadet_item_code", db::Value("X9")}}); }},
        {"product list", [&] { EXPECT_TRUE(entry().addProductLine("AB", "X9")); }},
        {"product lookup", [&] { EXPECT_TRUE(entry().fillCurrentLine("AB", "X9")); }},
        {"stored document", [&] { EXPECT_TRUE(entry().appendLoadedLine(stored)); }},
    };
    for (const auto& [route, fill] : routes) {
        SCOPED_TRACE(route);
        // A fresh document and client for each route, so the first line is the one that route
        // filled.
        entry().startDocument("1", "");
        entry().setClient({{.priceList = 1, .discount = 2.555, .taxFed = false, .taxPro = false}, 0, {}});
        fill();
        lines().first();
        EXPECT_EQ(lines()["Fadet_price"].asFloat(), 27.95);
        EXPECT_EQ(lines()["Fadet_discount"].asFloat(), 2.56);
        EXPECT_EQ(lines()["Fadet_total"].asMoney(), m("27.23"));
        EXPECT_EQ(totals().gTotal, m("27.23"));
    }
}

TEST(DocumentNumber, IsAWholeNumberInDecimal)
{
    // Spaces around the number are trimmed and a leading zero is dropped. Blank text, a sign or a
    // decimal point gives no number.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"40", "40"}, {" 040 ", "40"}, {"4x", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
        {"-1", std::nullopt}, {"1.5", std::nullopt}};
    for (const auto& [typed, number] : cases) {
        EXPECT_EQ(documentNumber(typed), number) << '"' << typed << '"';
    }
}

class StoredDocumentsTest : public gl::test::LedgerFixture {};

TEST_F(StoredDocumentsTest, AnOrderIsReadWithItsLinesAndMadeIntoAnInvoiceOfToday)
{
    // Two headers share number 40, an order (doc "2") and a document of doc "3". Each has lines of
    // its own, so reading the order must pick only its two lines.
    insertRow(company(), "fahdr",
              {{"Fahdr_doc", "2"}, {"Fahdr_invoice", "40"}, {"Fahdr_client", "C1"}, {"Fahdr_terms", std::int64_t{3}},
               {"Fahdr_date", db::Date::fromIsoText("2024-01-02")}, {"Fahdr_g_total", m("10.00")}, {"Fahdr_po", "PO9"}});
    insertRow(company(), "fahdr", {{"Fahdr_doc", "3"}, {"Fahdr_invoice", "40"}, {"Fahdr_client", "OTHER"}});
    for (const char* desc : {"first", "second"})
        insertRow(company(), "fadet", {{"Fadet_doc", "2"}, {"Fadet_invoice", "40"}, {"Fadet_desc", desc}});
    insertRow(company(), "fadet", {{"Fadet_doc", "3"}, {"Fadet_invoice", "40"}, {"Fadet_desc", "quote's"}});
    db::Owner owner;
    db::Database books(owner, company());
    books.open();

    // No order 41 is on file, so nothing is read.
    EXPECT_FALSE(readStoredDocument(books, "2", "41"));
    const std::optional<StoredDocument> order = readStoredDocument(books, "2", "40");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->header.client, "C1");
    ASSERT_EQ(order->lines.size(), 2U);
    EXPECT_EQ(order->lines[0].desc, "first");
    // The lines come back in the order they were stored.
    EXPECT_EQ(order->lines[1].desc, "second");

    const db::Date today = db::Date::fromIsoText("2024-01-15");
    // Made into an invoice (doc "1") dated today, with a due date 30 days on: 2024-01-15 + 30 =
    // 2024-02-14. The order's number moves to the order field and its PO is kept.
    const DocumentHeader invoice = headerFromSource(order->header, "1", today, 30);
    EXPECT_EQ(invoice.doc, "1");
    EXPECT_EQ(invoice.order, 40);
    EXPECT_EQ(invoice.po, "PO9");
    EXPECT_EQ(invoice.date, today);
    EXPECT_EQ(invoice.dueDate, db::Date::fromIsoText("2024-02-14"));
    // The grand total is not carried over; the new document's totals come from its lines.
    EXPECT_EQ(invoice.gTotal, db::Money());
    const DocumentHeader sameOrder = headerFromSource(order->header, "2", today, 30);
    // Kept as the same type, the document keeps both its own date and its number.
    EXPECT_EQ(sameOrder.date, db::Date::fromIsoText("2024-01-02")) << "an order keeps its date";
    EXPECT_EQ(sameOrder.invoice, "40");
}

} // namespace
