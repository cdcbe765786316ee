// The document entry driven through its loaded library, typed as a person types: the start panel,
// the client and its defaults, the lines and their totals, an order or quote loaded into a new
// document, a loaded document held against another workstation, in both languages.
#include "DocumentSave.h"
#include "FileFormTesting.h"
#include "ExportedText.h"
#include "RecordHolderProcess.h"
#include "ServerOutage.h"
#include "LedgerFixture.h"

#include "Typing.h"

#include "kit/TTamborelDBGrid.h"
#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Transaction.h"
#include "l10n/Language.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/Clock.h"
#include "ui/WindowShownHook.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <numeric>

namespace tamdesk::inv::test {
namespace {

using namespace tamdesk::test;
using kit::test::pressKey;
using kit::test::settle;
using kit::test::typeKeys;
using l10n::MsgButton;

// Order 40, held in edit by another workstation of the company once `hold` found it.
struct OrderHeldElsewhere {
    // An Owner and Database of its own make a connection separate from the module's. Its edit then
    // holds the order as another workstation would.
    explicit OrderHeldElsewhere(const std::filesystem::path& company) : books(owner, company)
    {
        books.open();
        order.setTableName("fahdr");
        order.open();
    }
    bool hold()
    {
        // The key is doc type "2", number "40". It is absent once a case has deleted the order,
        // and hold() then says false.
        if (!order.findKey({db::Value("2"), db::Value("40")}))
            return false;
        // The record stays held from here until the test cancels, posts or removes it on this
        // dataset.
        order.edit();
        return true;
    }
    db::Owner owner;
    db::Database books;
    db::Dataset order{books};
};

// Each test starts from a company with tax rates 7 and 8 % and product AB/X1 priced 10 to 50 on
// lists 1 to 5. Clients C1 and C2 are both on list 3, taxed and at K1A 0B1. A line AB/X1 thus
// bills 30.00 with 2.10 and 2.40, 34.50 in all. Order 40 and quote 12 are stored for the loading
// tests.
class Mz42Test : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // The base fixture may skip the test, and then no company is there to fill.
        if (IsSkipped())
            return;
        setControl({{"Ctrl_fed_rate", 7.0}, {"Ctrl_pro_rate1", 8.0}, {"Ctrl_pro_rate2", 13.0}});
        // The first account of the chart. Products and stored lines use it, so a save finds their
        // sales account in the chart.
        const std::int64_t account = table("glm").front().at("Glm_account").toInt();
        insertRow(company(), "ivprod",
                  {{"Ivprod_line_code", "AB "}, {"Ivprod_item_code", "X1"}, {"Ivprod_desc_1", "Widget"},
                   {"Ivprod_tax1", true}, {"Ivprod_tax2", true}, {"Ivprod_sales_accnt", account},
                   {"Ivprod_price1", 10.0}, {"Ivprod_price2", 20.0}, {"Ivprod_price3", 30.0},
                   {"Ivprod_price4", 40.0}, {"Ivprod_price5", 50.0}});
        for (const char* code : {"C1", "C2"})
            insertRow(company(), "cli",
                      {{"Cli_code", code}, {"Cli_name", std::string("Client ") + code}, {"Cli_adr1", "1 Main St"},
                       {"Cli_postal_code", "K1A 0B1"}, {"Cli_price_list", std::int64_t{3}}, {"Cli_tax_fed", true},
                       {"Cli_tax_pro", true}, {"Cli_terms", std::int64_t{1}}});
        storeOrder40();
        // Quote 12 holds a single text line, so loading it gives a total of 0.00.
        insertRow(company(), "fahdr",
                  {{"Fahdr_doc", "3"}, {"Fahdr_invoice", "12"}, {"Fahdr_client", "C1"}, {"Fahdr_shp_nom", "Quote's dock"},
                   {"Fahdr_date", db::Date{2026, 10, 5}}, {"Fahdr_du_date", db::Date{2026, 11, 4}},
                   {"Fahdr_terms", std::int64_t{1}},
                   {"Fahdr_shp_cp", "K1A 0B1"}});
        insertRow(company(), "fadet",
                  {{"Fadet_doc", "3"}, {"Fadet_invoice", "12"}, {"Fadet_line_code", "N  "},
                   {"Fadet_desc", "Quoted by phone"}});
    }

    // Order 40 for C1: one line of two widgets.
    void storeOrder40() const
    {
        // Its stored grand total of 99.00 does not match its line, 2 × 30.00 = 60.00. A test
        // loading it sees 60.00, which shows the totals are worked out from the lines.
        insertRow(company(), "fahdr",
                  {{"Fahdr_doc", "2"}, {"Fahdr_invoice", "40"}, {"Fahdr_client", "C1"}, {"Fahdr_shp_nom", "Order's dock"},
                   {"Fahdr_date", db::Date{2026, 11, 2}}, {"Fahdr_du_date", db::Date{2026, 12, 2}},
                   {"Fahdr_terms", std::int64_t{1}},
                   {"Fahdr_shp_cp", "K1A 0B1"}, {"Fahdr_g_total", gl::test::money("99.00")}});
        insertRow(company(), "fadet",
                  {{"Fadet_doc", "2"}, {"Fadet_invoice", "40"}, {"Fadet_line_code", "AB "}, {"Fadet_item_code", "X1"},
                   {"Fadet_desc", "Two widgets"}, {"Fadet_qty_order", 2.0}, {"Fadet_qty_ship", 2.0},
                   {"Fadet_price", 30.0}, {"Fadet_tax1_code", false}, {"Fadet_tax2_code", false},
                   {"Fadet_sales_accnt", table("glm").front().at("Glm_account").toInt()}});
    }

    int runForm(const std::function<void(QWidget*)>& act) { return runMaintenanceForm("mz42", "Tmz42_frm", act); }

    static QWidget* focused() { return QApplication::focusWidget(); }
    static QString text(QWidget* form, const char* name) { return child<QLineEdit>(form, name)->text(); }
    static kit::TTamborelDBGrid* lines(QWidget* form) { return child<kit::TTamborelDBGrid>(form, "DBGrid3"); }

    static int column(kit::TTamborelDBGrid* grid, const char* field)
    {
        // A linear search over the grid's columns by field name. A missing field records a failure
        // and falls back on column 0, so the test goes on and reports every missing column.
        for (int section = 0; section < grid->model()->columnCount(); ++section)
            if (grid->fieldName(section) == field)
                return section;
        ADD_FAILURE() << "no column " << field;
        return 0;
    }
    static QString cell(QWidget* form, int row, const char* field)
    {
        kit::TTamborelDBGrid* grid = lines(form);
        // The text the grid shows, such as "30.000" for a price, not the stored value (see
        // stored()).
        return grid->model()->index(row, column(grid, field)).data().toString();
    }
    static int lineCount(QWidget* form) { return lines(form)->model()->rowCount(); }

    // Opens the product list's tab and double-clicks its first product, as a user picks one.
    static void chooseFirstProduct(QWidget* form)
    {
        // Tab 2 is the product list; tab 3, as other tests use it, is the client list.
        child<QTabWidget>(form, "PageControl1")->setCurrentIndex(2);
        settle();
        auto* products = child<kit::TTamborelDBGrid>(form, "DBGrid1");
        const QPoint first = products->visualRect(products->model()->index(0, 0)).center();
        // The single click makes the first row current, and the double click picks it.
        QTest::mouseClick(products->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(products->viewport(), Qt::LeftButton, {}, first);
        settle();
    }

    // Types into a cell of the current line, the cell opened by the first character.
    static void typeCell(QWidget* form, const char* field, const QString& typed)
    {
        kit::TTamborelDBGrid* grid = lines(form);
        // The focus is given only when the grid lacks it, as a click into the grid would give it.
        if (focused() != grid) {
            grid->setFocus(Qt::MouseFocusReason);
            settle();
        }
        // With no current row, currentIndex().row() is -1. The max keeps the typing on the first
        // line, row 0.
        grid->setCurrentIndex(grid->model()->index(std::max(0, grid->currentIndex().row()), column(grid, field)));
        settle();
        // The first character opens the cell's editor, and Return stores what was typed.
        typeKeys(typed);
        pressKey(Qt::Key_Return);
        settle();
    }

    // The lines grid with the focus, as a click in it gives it.
    static kit::TTamborelDBGrid* focusLines(QWidget* form)
    {
        kit::TTamborelDBGrid* grid = lines(form);
        grid->setFocus(Qt::MouseFocusReason);
        settle();
        return grid;
    }

    // Opens a document of the kind its key names for client C1, typed and left by Tab.
    static void openFor(QWidget* form, Qt::Key kind, const QString& client = "C1")
    {
        // I, O or Q on the start panel opens an invoice, an order or a quote.
        pressKey(kind);
        typeInto(child<QWidget>(form, "Client_code"), client);
        // The client is looked up as its field is left, so Tab is what fills the ship-to and moves
        // the focus.
        pressKey(Qt::Key_Tab);
        settle();
    }

    // A product line typed for AB/X1.
    static void typeProductLine(QWidget* form)
    {
        typeCell(form, "Fadet_line_code", "AB");
        typeCell(form, "Fadet_item_code", "X1");
    }

    static void load(QWidget* form, const QString& number)
    {
        typeInto(child<QWidget>(form, "Order_no"), number);
        pressKey(Qt::Key_Tab);
        settle();
    }

    // Another workstation's invoice for `client`: one untaxed line of two widgets at `total`, saved
    // through the document save on a connection of its own. Its number.
    // Given `source`, the document saved is made from that order or quote, as loading it makes it; of
    // `type`, an order or quote keeps the number of the one it was loaded from.
    std::string anotherWorkstationInvoices(const char* client, const char* total,
                                           std::optional<LoadedDocument> source = {},
                                           DocumentType type = DocumentType::Invoice,
                                           const char* description = "Two widgets") const
    {
        DocumentToSave invoice;
        invoice.type = type;
        invoice.source = source;
        // A loaded order or quote saved again as its own type keeps its number. Anything else, an
        // invoice included, takes a new one.
        invoice.newNumber = !source || type == DocumentType::Invoice;
        if (source)
            invoice.header.order = std::stoi(source->number);
        DocumentHeader& header = invoice.header;
        header.client = client;
        header.date = db::Date::fromQDate(ui::Clock::today());
        header.dueDate = header.date;
        header.shpCp = "K1A 0B1";
        header.total = header.gTotal = gl::test::money(total);
        DocumentLine line;
        line.lineCode = "AB ";
        line.itemCode = "X1";
        line.desc = description;
        line.qtyOrder = line.qtyShip = 2;
        line.total = header.total;
        // Two are shipped, so the price is half the total: "60.00" gives 30.
        line.price = line.total.toDouble() / 2;
        line.salesAccnt = int(table("glm").front().at("Glm_account").toInt());
        invoice.lines = {line};
        // A separate Owner and Database: the save runs on a connection of its own, as another
        // workstation's would.
        db::Owner otherWorkstation;
        db::Database books(otherWorkstation, company());
        books.open();
        kitcore::ScriptedLockWait wait;
        return saveDocument(books, invoice, l10n::English, wait).number;
    }

    // How many lines invoice `number` was saved with.
    int invoiceLines(const std::string& number) const
    {
        int saved = 0;
        for (const RowValues& line : table("fadet"))
            saved += line.at("Fadet_doc").toText() == "1" && line.at("Fadet_invoice").toText() == number ? 1 : 0;
        return saved;
    }

    // The amounts of the journal lines invoice `number` was posted with.
    std::vector<db::Money> saleLines(const std::string& number) const
    {
        std::vector<db::Money> amounts;
        for (const RowValues& line : table("gla"))
            if (line.at("Gla_reference").toText() == number)
                amounts.push_back(line.at("Gla_amount").toMoney());
        return amounts;
    }

    static QStringList texts(const ActingResponder& responder)
    {
        QStringList all;
        // The texts of the messages, in the order they were asked, for comparing whole sequences.
        for (const ui::DialogRequest& request : responder.requests)
            all << request.text;
        return all;
    }
};

TEST_F(Mz42Test, QOnTheStartPanelOpensAQuoteWithTheFocusOnTheClient)
{
    runForm([&](QWidget* form) {
        EXPECT_TRUE(child<QWidget>(form, "Panel1")->isVisible());
        // Accept and Cancel stay disabled on the start panel. Opening a document is what enables
        // them.
        EXPECT_FALSE(child<QPushButton>(form, "Accept_btn")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(form, "Cancel_btn")->isEnabled());
        pressKey(Qt::Key_Q);
        EXPECT_FALSE(child<QWidget>(form, "Panel1")->isVisible());
        EXPECT_EQ(focused(), child<QWidget>(form, "Client_code"));
        EXPECT_TRUE(child<QPushButton>(form, "Accept_btn")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(form, "Cancel_btn")->isEnabled());
        typeInto(child<QWidget>(form, "Client_code"), "C1");
        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_EQ(focused(), child<QWidget>(form, "Fahdr_shp_nom")) << "a quote goes on to the ship-to name";
    });
}

TEST_F(Mz42Test, EveryCaptionInBothLanguages)
{
    for (const int language : {l10n::English, l10n::French}) {
        // Set before each run, so the form is built in that language.
        link.Link_language = language;
        runForm([&](QWidget* form) {
            const bool french = language == l10n::French;
            EXPECT_TRUE(form->windowTitle().startsWith(french ? "Période courante est  " : "Current period is "))
                << form->windowTitle().toStdString();
            EXPECT_EQ(child<QToolButton>(form, "SpeedButton2")->text(), french ? "Commande" : "Order");
            EXPECT_EQ(child<QToolButton>(form, "SpeedButton3")->toolTip(), french ? "Entrer une nouvelle soumission"
                                                                                  : "Enter a new quote");
            auto* pages = child<QTabWidget>(form, "PageControl1");
            EXPECT_EQ(pages->tabText(0), french ? "Factures/cmds/soum" : "Invoice/order/quote");
            EXPECT_EQ(pages->tabText(3), french ? "Liste des clients" : "List of clients");
            EXPECT_EQ(child<QLabel>(form, "Label_Fahdr_tax1")->text(), french ? "T.P.S." : "G.S.T");
            EXPECT_EQ(child<QPushButton>(form, "Accept_btn")->text(), french ? "Accepter" : "Accept");
            // A picture of the start panel, taken before any document is opened, for each
            // language.
            snapshot(form, QStringLiteral("Tmz42_frm_start_%1").arg(language));
            openFor(form, Qt::Key_I);
            typeProductLine(form);
            snapshot(form, QStringLiteral("Tmz42_frm_invoice_%1").arg(language));
            const QAbstractItemModel* model = lines(form)->model();
            EXPECT_EQ(model->headerData(column(lines(form), "Fadet_qty_ship"), Qt::Horizontal).toString(),
                      french ? "Qté livrée" : "Qty ship");
            EXPECT_EQ(model->headerData(column(lines(form), "Fadet_tax1_code"), Qt::Horizontal).toString(),
                      french ? "tps" : "gst");
        });
    }
}

TEST_F(Mz42Test, TheInternationalSettingNamesTheTaxesByNumber)
{
    // With the international setting on, the captions name the taxes by number instead of by their
    // names.
    settings::write(settings::keys::Intl, "Y");
    runForm([&](QWidget* form) {
        EXPECT_EQ(child<QLabel>(form, "Label_Fahdr_tax1")->text(), "Tax 1");
        EXPECT_EQ(child<QLabel>(form, "Label_Fahdr_tax2")->text(), "Tax 2");
        EXPECT_EQ(lines(form)->model()->headerData(column(lines(form), "Fadet_tax2_code"), Qt::Horizontal).toString(), "T2");
    });
}

TEST_F(Mz42Test, TheEndOfYearNoticeShowsOnceAndEntryGoesOn)
{
    // The control record's flag that makes the module show the end of year notice as it opens.
    setControl({{"Ctrl_eom_ar", true}});
    QString notified;
    bool entryGoesOn = false;
    ui::WindowShownHook notice("TEoy_dlg", [&](QWidget* dialog) {
        notified = dialog->windowTitle() + "|" + child<QLabel>(dialog, "Label1")->text();
        QWidget* form = dialog->parentWidget()->window();
        // OK is clicked first. The rest is queued with a zero timer so that it runs once the
        // notice has closed and control is back in the form's event loop.
        child<QPushButton>(dialog, "OKBtn")->click();
        QTimer::singleShot(0, form, [&, form] {
            activate(form);
            pressKey(Qt::Key_I);
            entryGoesOn = focused() == child<QWidget>(form, "Client_code");
            // Exit ends the run, so runModule returns and the checks below can run.
            child<QPushButton>(form, "Exit_btn")->click();
        });
    });
    runModule("mz42");
    EXPECT_EQ(notice.timesRun(), 1);
    EXPECT_TRUE(entryGoesOn);
    EXPECT_EQ(notified, "Dialog|The end of year procedure for the G/L \nmodule has not been performed.  \n"
                        "Transactions will not be posted to the \nnew year.");
}

TEST_F(Mz42Test, AClientNotOnFileIsToldWhenLeftByTabOrForAccept)
{
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        // Client ZZZ is not on file.
        openFor(form, Qt::Key_I, "ZZZ");
        EXPECT_EQ(texts(responder), QStringList{"Client does not exist."});
        // The code is cleared, the focus goes back to it, and the lines stay disabled until a
        // client is accepted.
        EXPECT_EQ(text(form, "Client_code"), "");
        EXPECT_EQ(focused(), child<QWidget>(form, "Client_code"));
        EXPECT_FALSE(lines(form)->isEnabled());

        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_EQ(responder.requests.size(), 1U) << "an empty code left by Tab is left alone";

        child<QWidget>(form, "Client_code")->setFocus(Qt::MouseFocusReason);
        settle();
        // The empty code is told here, when Accept is clicked, though leaving it by Tab was not.
        QTest::mouseClick(child<QPushButton>(form, "Accept_btn"), Qt::LeftButton);
        settle();
        EXPECT_EQ(responder.requests.size(), 2U) << "an empty code is told when Accept is clicked";
    });
}

TEST_F(Mz42Test, TheSameClientAgainKeepsAnEditedShipToAndAnotherClientReplacesIt)
{
    runForm([&](QWidget* form) {
        // Opening an order puts the focus on the order number. A quote goes on to the ship-to name
        // instead.
        openFor(form, Qt::Key_O);
        EXPECT_EQ(text(form, "Fahdr_shp_nom"), "Client C1");
        EXPECT_EQ(focused(), child<QWidget>(form, "Order_no"));
        typeInto(child<QWidget>(form, "Fahdr_shp_nom"), "Dock 4");
        // Typing the same client again must not redo its defaults over the edited ship-to name.
        typeInto(child<QWidget>(form, "Client_code"), "C1");
        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_EQ(text(form, "Fahdr_shp_nom"), "Dock 4");
        // Another client replaces the ship-to name with its own.
        typeInto(child<QWidget>(form, "Client_code"), "C2");
        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_EQ(text(form, "Fahdr_shp_nom"), "Client C2");
    });
}

TEST_F(Mz42Test, ALineIsFilledFromThePaddedProductAtTheClientsListAndFixesTheClient)
{
    // Answers the client list with C2 if the list is shown. timesShown() at 0 then proves that no
    // list opened.
    ListAnswer lists("C2");
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        typeProductLine(form);
        EXPECT_EQ(cell(form, 0, "Fadet_line_code"), "AB ");
        EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Widget");
        EXPECT_EQ(cell(form, 0, "Fadet_price"), "30.000") << "price list 3, three decimals";
        EXPECT_EQ(text(form, "Fahdr_total"), "30.00");
        EXPECT_EQ(text(form, "Fahdr_g_total"), "34.50") << "7 % and 8 % on 30.00";
        EXPECT_EQ(cell(form, 0, "Fadet_tax2_code"), "T");
        // The n typed is stored as N, and the line loses tax 2.
        typeCell(form, "Fadet_tax2_code", "n");
        EXPECT_EQ(cell(form, 0, "Fadet_tax2_code"), "N");
        // 30.00 + 2.10 = 32.10: only tax 1 is left.
        EXPECT_EQ(text(form, "Fahdr_g_total"), "32.10") << "no tax 2 on the line";

        child<QToolButton>(form, "Search_btn")->click();
        settle();
        EXPECT_EQ(lists.timesShown(), 0) << "no other client once a line is typed";
        child<QWidget>(form, "Client_code")->setFocus(Qt::MouseFocusReason);
        settle();
        // Once a line is typed, the client field turns read-only and the search button opens
        // nothing.
        EXPECT_TRUE(child<QLineEdit>(form, "Client_code")->isReadOnly());
    });
    // No dialog of any kind was asked for during the whole run.
    EXPECT_TRUE(responder.requests().empty());
}

TEST_F(Mz42Test, ANewShipToPostalCodeWorksTheLinesOutAgainAndDeletingTheOnlyLineLeavesNothing)
{
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        typeProductLine(form);
        // 8 % of 30.00 = 2.40.
        EXPECT_EQ(text(form, "Fahdr_tax2"), "2.40") << "tax 2 on 30.00 alone after K";
        typeInto(child<QWidget>(form, "Fahdr_shp_cp"), "H2X 1Y4");
        pressKey(Qt::Key_Tab);
        settle();
        // After H, tax 2 is taken on 30.00 + 2.10 = 32.10: 8 % = 2.568 → 2.57. The line already
        // typed gets it too.
        EXPECT_EQ(text(form, "Fahdr_tax2"), "2.57") << "tax 2 on 30.00 and 2.10 after H";
        EXPECT_EQ(cell(form, 0, "Fadet_tax2"), "2.57");

        lines(form)->setFocus(Qt::MouseFocusReason);
        settle();
        // Ctrl+Delete in the grid removes the current line.
        pressKey(Qt::Key_Delete, Qt::ControlModifier);
        settle();
        for (const char* total : {"Fahdr_total", "Fahdr_tax1", "Fahdr_tax2", "Fahdr_g_total"}) {
            EXPECT_EQ(text(form, total), "0.00") << total;
        }
    });
}

// A postal code typed and accepted at once (F7 in its field) taxes the lines the save stores.
TEST_F(Mz42Test, APostalCodeStillInItsFieldAtAcceptTaxesTheSavedLines)
{
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        // Unchecked so the save prints nothing. The print test shows the box checked by default.
        child<QCheckBox>(form, "CheckBox1")->setChecked(false);
        openFor(form, Qt::Key_O);
        typeProductLine(form);
        typeInto(child<QWidget>(form, "Fahdr_shp_cp"), "H2X 1Y4");
        // F7 is pressed while the postal code is still in its field, never left by Tab.
        pressKey(Qt::Key_F7);
        settle();
    });
    // Joined into one string, so any message that came up shows in the failure.
    EXPECT_EQ(texts(responder).join('\n').toStdString(), "");
    // The document is found by the number the save gave it, 1001.
    const auto header = rowWith(table("fahdr"), "Fahdr_invoice", "1001");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->at("Fahdr_shp_cp").toText(), "H2X 1Y4");
    EXPECT_EQ(header->at("Fahdr_tax2").toMoney(), gl::test::money("2.57")) << "on 30.00 and 2.10 after H";
}

TEST_F(Mz42Test, AnOrderIsMadeFromAQuoteOnNoAndFromAnOrderOnYes)
{
    for (const bool fromOrders : {false, true}) {
        // The question asks whether to load from the client's orders. Yes loads order 40 and No
        // loads quote 12, the same number being typed differently for each.
        ActingResponder responder([&](const ui::DialogRequest&) { return fromOrders ? MsgButton::Yes : MsgButton::No; });
        runForm([&](QWidget* form) {
            openFor(form, Qt::Key_O);
            load(form, fromOrders ? "40" : "12");
            EXPECT_EQ(texts(responder), QStringList{"Select from client orders ?"});
            EXPECT_EQ(text(form, "Fahdr_shp_nom"), fromOrders ? "Order's dock" : "Quote's dock");
            ASSERT_EQ(lineCount(form), 1);
            EXPECT_EQ(cell(form, 0, "Fadet_desc"), fromOrders ? "Two widgets" : "Quoted by phone");
            // From the lines: 2 × 30.00 for the order, whose stored 99.00 is not used, and 0.00
            // for the quote's text line.
            EXPECT_EQ(text(form, "Fahdr_total"), fromOrders ? "60.00" : "0.00") << "worked out from the lines";
        });
    }
}

TEST_F(Mz42Test, AnInvoiceLoadsAnOrderDatedTodayAndANumberNotOnFileIsTold)
{
    // The clock is fixed so that "today" is known.
    ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        // Number 41 is on file for no document.
        load(form, "41");
        EXPECT_EQ(texts(responder), QStringList{"Document does not exist."});
        EXPECT_EQ(focused(), child<QWidget>(form, "Order_no"));
        load(form, "40");
        EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Two widgets");
        // The order's own date, 2026-11-02, gives way to today's when it is loaded into an
        // invoice.
        EXPECT_EQ(text(form, "Fahdr_date"), "13/12/2026");
    });
}

// A text that is no whole number names no document: leaving "Order #" with it loads nothing, says
// nothing and lets the focus go on.
TEST_F(Mz42Test, AnOrderNumberThatIsNoWholeNumberIsPassedOver)
{
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        // "4O" ends in the letter O, not a zero. Each of the three is no whole number.
        for (const char* typed : {"4O", "40.5", "-40"}) {
            SCOPED_TRACE(typed);
            child<QWidget>(form, "Order_no")->setFocus();
            settle();
            load(form, typed);
            // The focus moves on: nothing keeps it in the field.
            EXPECT_NE(focused(), child<QWidget>(form, "Order_no"));
            EXPECT_EQ(lineCount(form), 0);
        }
    });
    EXPECT_EQ(texts(responder), QStringList{});
}

TEST_F(Mz42Test, AnOrderHeldByAnotherWorkstationAsksAndAbandoningLoadsNothing)
{
    ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 0))); // the waits pass at once
    OrderHeldElsewhere other(company());
    // Without the hold, the test would be checking nothing.
    ASSERT_TRUE(other.hold());
    db::Dataset& order = other.order;
    // No answers the question about waiting for the lock, which abandons the load.
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::No; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        load(form, "40");
        EXPECT_TRUE(form->isVisible()) << "the module stays open";
        EXPECT_EQ(lineCount(form), 0);
    });
    ASSERT_EQ(responder.requests.size(), 1U);
    EXPECT_EQ(responder.requests[0].text, "This record is locked by another user. Keep waiting?");
    // The hold is let go, so that the order is free for the fixture's teardown.
    order.cancel();
}

TEST_F(Mz42Test, AnOrderHeldByAnotherProcessAsksUntilItIsLetGo)
{
    if (onServer())
        GTEST_SKIP() << "the other workstation's program opens SQLite folders only";
    ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 0))); // the waits pass at once
    // Another process holds order 40 in edit, its memo changed.
    kit::test::RecordHolder other(company(), "fahdr", "2", "Fahdr_memo", "being changed"); // order 40
    // The other process posts before Yes is given. The next try then finds the record free and
    // loads it.
    ActingResponder responder([&](const ui::DialogRequest&) {
        other.post();
        return MsgButton::Yes;
    });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        load(form, "40");
        EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Two widgets") << "loaded once the other process let it go";
    });
    ASSERT_EQ(responder.requests.size(), 1U);
    EXPECT_EQ(responder.requests[0].text, "This record is locked by another user. Keep waiting?");
}

// The other workstation let the order go once it had saved it again, billed it or deleted it: the
// wait ends with the order as it is now, or with what became of it, and the module stays open.
TEST_F(Mz42Test, AnOrderLetGoAfterAWaitIsLoadedAsItIsNowOrSaysWhatBecameOfIt)
{
    ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 0))); // the waits pass at once
    // The source for the other workstation's saves, as loading order 40 would give it.
    const LoadedDocument order40{DocumentType::Order, "40"};
    struct Case {
        const char* meanwhile;
        std::function<std::string(db::Dataset& order)> letGo; // the number of an invoice it makes
        int lines;                                              // loaded
        const char* told;                                       // after the question; %1: the invoice
    };
    const Case cases[] = {
        {"saved again with another line",
         [&](db::Dataset& order) {
             // The hold is let go first; then the order is saved again with a new line, under the
             // same number.
             order.cancel();
             anotherWorkstationInvoices("C1", "45.00", order40, DocumentType::Order, "Two widgets, boxed");
             return std::string();
         },
         1, nullptr},
        {"deleted",
         [](db::Dataset& order) {
             // Removing the record deletes the order and lets go of the hold in the same step.
             order.remove();
             return std::string();
         },
         0, "Order 40 is no longer there: it was saved or deleted on another workstation."},
        {"billed",
         [&](db::Dataset& order) {
             order.cancel();
             // An invoice made from order 40. Its number fills the %1 of the message.
             return anotherWorkstationInvoices("C1", "60.00", order40);
         },
         0, "Order 40 was billed meanwhile on another workstation, as invoice %1: it is not loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        const auto headers = table("fahdr");
        // The deleted case removes order 40, so it is stored again before the next case holds it.
        if (std::ranges::none_of(headers, [](const RowValues& row) {
                return row.at("Fahdr_doc").toText() == "2" && row.at("Fahdr_invoice").toText() == "40";
            }))
            storeOrder40();
        OrderHeldElsewhere other(company());
        ASSERT_TRUE(other.hold());
        db::Dataset& order = other.order;
        std::string invoice;
        // letGo runs inside the answer to the question, while the form waits. Yes then makes the
        // form try the load again.
        ActingResponder responder([&](const ui::DialogRequest& request) {
            if (request.text.contains("Keep waiting?"))
                invoice = c.letGo(order);
            return MsgButton::Yes;
        });
        int errorForms = 0;
        // The error form would close the module, so any that shows is counted, which must stay 0,
        // and closed.
        const ui::WindowShownHook errorForm("ErrorForm", [&](QWidget* shown) {
            ++errorForms;
            child<QPushButton>(shown, "Button1")->click();
        });
        runForm([&](QWidget* form) {
            openFor(form, Qt::Key_I);
            load(form, "40");
            settle();
            EXPECT_EQ(errorForms, 0) << "the error form closes the module";
            EXPECT_TRUE(form->isVisible()) << "the module stays open";
            ASSERT_EQ(lineCount(form), c.lines);
            if (c.lines)
                EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Two widgets, boxed") << "the order as it is now";
            else
                EXPECT_EQ(focused(), child<QWidget>(form, "Order_no"));
        });
        QStringList told{"This record is locked by another user. Keep waiting?"};
        if (c.told)
            told << (invoice.empty() ? QString(c.told) : QString(c.told).arg(QString::fromStdString(invoice)));
        EXPECT_EQ(texts(responder).join('\n').toStdString(), told.join('\n').toStdString());
    }
}

TEST_F(Mz42Test, AQuoteChosenFromTheListLoadsWithoutTheLinesOfProductsNoLongerOnFile)
{
    // Quote 13 holds two product lines, one of them for GONE, which is not on file.
    insertRow(company(), "fahdr", {{"Fahdr_doc", "3"}, {"Fahdr_invoice", "13"}, {"Fahdr_client", "C1"}});
    for (const char* item : {"GONE", "X1"})
        insertRow(company(), "fadet",
                  {{"Fadet_doc", "3"}, {"Fadet_invoice", "13"}, {"Fadet_line_code", "AB "}, {"Fadet_item_code", item},
                   {"Fadet_qty_ship", 1.0}, {"Fadet_price", 30.0}});
    // The document list is answered with 13.
    ListAnswer documents("13");
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_Q);
        child<QWidget>(form, "Order_no")->setFocus(Qt::MouseFocusReason);
        settle();
        // F2 in the order number opens the list of documents of the kind being entered.
        pressKey(Qt::Key_F2);
        settle();
        EXPECT_EQ(text(form, "Order_no"), "13");
        ASSERT_EQ(lineCount(form), 1);
        EXPECT_EQ(cell(form, 0, "Fadet_item_code"), "X1");
        // Only the X1 line is loaded: 1 × 30.00.
        EXPECT_EQ(text(form, "Fahdr_total"), "30.00");
    });
    EXPECT_EQ(texts(responder), QStringList{"The product does not exist."});
}

TEST_F(Mz42Test, TheCreditWarningComesOnceTheLimitIsPassed)
{
    // A credit limit of 50 for C2, over an open receivable of 10.00.
    setRow(company(), "cli", "Cli_code", db::Value("C2"), {{"Cli_credit_limit", std::int64_t{50}}});
    layOutOpenRow("car", {{"Car_client", "C2"}, {"Car_invoice", "900"}, {"Car_date", db::Date(2026, 1, 5)},
                          {"Car_type", "1"}, {"Car_du_date", db::Date(2026, 2, 4)},
                          {"Car_amount", gl::test::money("10.00")}});
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_O, "C2");
        typeProductLine(form);
        // 34.50 + 10.00 = 44.50, still under the limit.
        EXPECT_TRUE(responder.requests.empty()) << "34.50 keeps the balance under 50";
        typeCell(form, "Fadet_qty_order", "2");
        // Two widgets: 60.00 + 4.20 + 4.80 = 69.00, and with the 10.00 owed, 79.00 passes 50. The
        // warning comes once.
        EXPECT_EQ(text(form, "Fahdr_g_total"), "69.00");
    });
    EXPECT_EQ(texts(responder), QStringList{"Credit limit for this client has been passed."});
}

// The list tabs read windows of their tables: the form opens over many clients and products, finds
// a client by its code and takes a product from its list.
TEST_F(Mz42Test, FiftyThousandProductsAndAHundredThousandClientsOpenAtOnce)
{
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        // The 150,000 rows are committed together when the block ends.
        db::Transaction transaction(books);
        db::Dataset clients(books);
        clients.setTableName("cli");
        clients.open();
        // Codes M100000 to M199999, names Many 0 to Many 99999.
        for (int n = 0; n < 100'000; ++n) {
            clients.append();
            clients["Cli_code"].setAsText("M" + std::to_string(100'000 + n));
            clients["Cli_name"].setAsText("Many " + std::to_string(n));
            clients.post();
        }
        db::Dataset products(books);
        products.setTableName("ivprod");
        products.open();
        for (int n = 0; n < 50'000; ++n) {
            products.append();
            products["Ivprod_line_code"].setAsText("ZZ ");
            products["Ivprod_item_code"].setAsText("P" + std::to_string(100'000 + n));
            products["Ivprod_price1"].setAsFloat(1.0);
            products.post();
        }
        transaction.commit();
    }
    runForm([&](QWidget* form) {
        // M199999 is the last of the many clients, so finding it means the search reaches past any
        // window the list read first.
        openFor(form, Qt::Key_I, "M199999");
        EXPECT_EQ(text(form, "Fahdr_shp_nom"), "Many 99999");
        chooseFirstProduct(form);
        ASSERT_EQ(lineCount(form), 1);
        // The first product of the list is AB/X1: "AB " sorts before the "ZZ " products.
        EXPECT_EQ(cell(form, 0, "Fadet_line_code"), "AB ");
    });
}

TEST_F(Mz42Test, ADocumentTypedAndAbandonedLeavesTheDocumentsAsTheyWere)
{
    // The tables as they stand before the run. They must come out unchanged.
    const auto headers = table("fahdr");
    const auto details = table("fadet");
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        load(form, "40");
        // The loaded line is changed before Cancel, so there is something to throw away.
        typeCell(form, "Fadet_qty_ship", "1");
        child<QPushButton>(form, "Cancel_btn")->click();
        settle();
        // Cancel goes back to the start panel.
        EXPECT_TRUE(child<QWidget>(form, "Panel1")->isVisible());
        openFor(form, Qt::Key_Q);
        // A quote is typed and the form is left without a save.
        typeProductLine(form);
    });
    EXPECT_EQ(table("fahdr"), headers);
    EXPECT_EQ(table("fadet"), details);
}

TEST_F(Mz42Test, ASavedOrderIsPrintedWhenPrintDocumentIsChecked)
{
    // With a printer installed the order would print on paper, and no file would be asked for.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed: the order would go to paper";
    // Order numbers continue after 70, so the saved order is 71.
    setControl({{"Ctrl_fa_order", std::int64_t{70}}});
    const QString pdf = QString::fromStdString((dataDrive() / "order.pdf").string());
    ui::ScriptedResponder responder;
    // The save-file request the print makes is answered with this path, which gets the PDF.
    responder.thenFile(pdf);
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_O);
        typeProductLine(form);
        pressKey(Qt::Key_F7);
        settle();
        EXPECT_TRUE(child<QCheckBox>(form, "CheckBox1")->isChecked());
    });
    ASSERT_EQ(responder.requests().size(), 1U);
    EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::SaveFile);
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains("Widget")) << printed.toStdString();
    // The number the save gave (71) appears in the printed text.
    EXPECT_TRUE(printed.contains("71")) << "the number the save gave";
}

TEST_F(Mz42Test, TheListTabsChooseTheClientAndAddAProductLine)
{
    ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    runForm([&](QWidget* form) {
        pressKey(Qt::Key_Q);
        // Date as the fixed clock gives it.
        EXPECT_EQ(text(form, "Fahdr_date"), "13/12/2026") << "a new document is dated today";
        auto* pages = child<QTabWidget>(form, "PageControl1");
        pages->setCurrentIndex(3);
        settle();
        auto* clients = child<kit::TTamborelDBGrid>(form, "DBGrid2");
        // Row 1 is the second client, C2.
        QTest::mouseClick(clients->viewport(), Qt::LeftButton, {}, clients->visualRect(clients->model()->index(1, 0)).center());
        settle();
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(text(form, "Client_code"), "C2");
        EXPECT_EQ(text(form, "Fahdr_shp_nom"), "Client C2");
        EXPECT_EQ(text(form, "Fahdr_date"), "13/12/2026");
        // A client chosen from the list brings the form back to tab 0 with the focus on the order
        // number, and keeps the date.
        EXPECT_EQ(focused(), child<QWidget>(form, "Order_no"));

        chooseFirstProduct(form);
        EXPECT_EQ(pages->currentIndex(), 0);
        // A product picked from the list leaves the focus in the lines grid.
        EXPECT_EQ(focused(), lines(form));
        ASSERT_EQ(lineCount(form), 1);
        EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Widget");
        EXPECT_EQ(text(form, "Fahdr_total"), "30.00");
    });
}

// Each cell stored as the user tabs along a line shows at once, the line's other cells with it,
// while the next cell is being typed.
TEST_F(Mz42Test, TabbingAlongALineShowsEachCellAsItIsStored)
{
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        kit::TTamborelDBGrid* grid = focusLines(form);
        grid->setCurrentIndex(grid->model()->index(0, column(grid, "Fadet_line_code")));
        typeKeys("AB");
        pressKey(Qt::Key_Tab);
        settle();
        // The line code is shown, padded, as soon as Tab stores it.
        EXPECT_EQ(cell(form, 0, "Fadet_line_code"), "AB ") << "shown while the item is typed";
        typeKeys("X1");
        pressKey(Qt::Key_Tab);
        settle();
        // The second Tab stored the item and opened the description's editor, so the focus is
        // inside the grid, not on it.
        ASSERT_NE(focused(), grid) << "the description's cell is open";
        EXPECT_TRUE(grid->isAncestorOf(focused()));
        const std::pair<const char*, const char*> shown[] = {{"Fadet_line_code", "AB "}, {"Fadet_item_code", "X1"},
                                                             {"Fadet_desc", "Widget"},    {"Fadet_qty_order", "1"},
                                                             {"Fadet_price", "30.000"},   {"Fadet_total", "30.00"}};
        for (const auto& [field, text] : shown) {
            EXPECT_EQ(cell(form, 0, field), text) << field;
        }
        snapshot(form, "Tmz42_frm_line_typed");
    });
}

// A line's total reads as the totals under the grid read it, thousands grouped.
TEST_F(Mz42Test, ALinesTotalIsShownAsTheTotalsAre)
{
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        typeProductLine(form);
        // The discount is set to 0 first, so the line's total equals its price.
        typeCell(form, "Fadet_discount", "0");
        typeCell(form, "Fadet_price", "5446.90");
        // Grouped by thousands, as the header total is.
        EXPECT_EQ(cell(form, 0, "Fadet_total"), "5,446.90");
        EXPECT_EQ(text(form, "Fahdr_total"), "5,446.90");
    });
}

// The line as it stands in the work table: the values stored, not the texts shown.
static std::string stored(kit::TTamborelDBGrid* grid, const char* field)
{
    // The work table's stored text, such as "30" or "False", not the text the grid shows.
    return grid->DataSource()->dataset()->field(field).asText();
}

// A line typed as a person types it: each cell reached by Tab holds the value the line had (a
// product's description, quantity and price, the client's discount and taxes), and what is typed
// replaces it. The line is worked out on what was typed.
TEST_F(Mz42Test, EachCellReachedByTabTakesWhatIsTypedInPlaceOfWhatItHeld)
{
    const struct {
        const char* field;
        const char* typed;
        const char* stored;
    } cells[] = {{"Fadet_line_code", "AB", "AB "},        {"Fadet_item_code", "X1", "X1"},
                 {"Fadet_desc", "Big widget", "Big widget"}, {"Fadet_qty_order", "10", "10"},
                 {"Fadet_qty_ship", "8", "8"},             {"Fadet_price", "27.95", "27.95"},
                 {"Fadet_discount", "5", "5"},             {"Fadet_tax1_code", "N", "False"},
                 {"Fadet_tax2_code", "N", "False"}};
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            openFor(form, Qt::Key_I);
            kit::TTamborelDBGrid* grid = focusLines(form);
            grid->setCurrentIndex(grid->model()->index(0, column(grid, "Fadet_line_code")));
            settle();
            for (const auto& cell : cells) {
                EXPECT_EQ(grid->fieldName(grid->currentIndex().column()), cell.field);
                typeKeys(cell.typed);
                pressKey(Qt::Key_Tab);
                settle();
            }
            for (const auto& cell : cells)
                EXPECT_EQ(stored(grid, cell.field), cell.stored) << cell.field;
            // 8 shipped × 27.95 = 223.60, less 5 % = 212.42. The quantity ordered, 10, is not
            // billed.
            EXPECT_EQ(stored(grid, "Fadet_total"), "212.42") << "8 × 27.95 less 5 %";
            EXPECT_EQ(text(form, "Fahdr_total"), "212.42");
            snapshot(form, QStringLiteral("Tmz42_frm_line_typed_by_tab_%1").arg(language));
        });
    }
    // Neither language raised a message.
    EXPECT_EQ(texts(responder), QStringList{});
}

// A cell refused as it is left keeps the focus, its text selected: what the user types next mends
// it, and the cell after it is left as it was.
TEST_F(Mz42Test, ARefusedCellKeepsTheFocusAndWhatIsTypedNextGoesToIt)
{
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        typeProductLine(form);
        kit::TTamborelDBGrid* grid = lines(form);
        grid->setCurrentIndex(grid->model()->index(0, column(grid, "Fadet_discount")));
        settle();
        // Letters in a numeric cell.
        typeKeys("abc");
        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_EQ(texts(responder), QStringList{"'abc' is not a valid number."});
        auto* cell = qobject_cast<QLineEdit*>(focused());
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(grid->isAncestorOf(cell));
        EXPECT_EQ(grid->fieldName(grid->currentIndex().column()), "Fadet_discount");
        // The refused text is selected, so the next keys replace it.
        EXPECT_EQ(cell->selectedText(), "abc");
        typeKeys("7.5");
        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_EQ(stored(grid, "Fadet_discount"), "7.5");
        // Still True: the 7.5 went into the discount, and the tax code after it was left alone.
        EXPECT_EQ(stored(grid, "Fadet_tax1_code"), "True") << "nothing typed into the next cell";
        EXPECT_EQ(responder.requests.size(), 1U);
    });
}

// A number a line cannot take is refused in its cell as letters are, in the user's language: a
// discount outside 0 to 100 %, a quantity whose line total no amount can hold, or whose line total
// fits but whose taxes and document total do not. The line and the totals keep what they held, the
// cell keeps the focus with the text selected, and what is typed next mends it: the line and the
// totals are worked out from what they held, with no message.
TEST_F(Mz42Test, ANumberTheLineCannotTakeIsRefusedInTheCell)
{
    const struct {
        int language;
        const char* field;
        const char* typed;
        const char* held;
        const char* refusal;
        const char* mendedTotal; // with 2 typed over the refused number
    } cases[] = {
        {l10n::English, "Fadet_discount", "1,234.50", "0",
         "'1,234.50' is outside the values this field can hold (0 to 100).", "33.81"},
        {l10n::English, "Fadet_discount", "-3", "0", "'-3' is outside the values this field can hold (0 to 100).",
         "33.81"},
        {l10n::French, "Fadet_discount", "100.5", "0", "« 100.5 » est hors des valeurs permises pour ce champ (0 à 100).",
         "33.81"},
        {l10n::English, "Fadet_qty_order", "999999999999999", "1",
         "The line's total would be more than an amount can hold.", "69.00"},
        {l10n::French, "Fadet_qty_ship", "999999999999999", "1",
         "Le total de la ligne dépasserait ce qu'un montant peut contenir.", "69.00"},
        {l10n::English, "Fadet_qty_order", "30000000000000", "1",
         "The document's total would be more than an amount can hold.", "69.00"},
        {l10n::French, "Fadet_qty_ship", "30000000000000", "1",
         "Le total du document dépasserait ce qu'un montant peut contenir.", "69.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        link.Link_language = c.language;
        // A responder per case, so each case counts its own messages.
        ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
        runForm([&](QWidget* form) {
            openFor(form, Qt::Key_I);
            typeProductLine(form);
            kit::TTamborelDBGrid* grid = lines(form);
            grid->setCurrentIndex(grid->model()->index(0, column(grid, c.field)));
            settle();
            typeKeys(QString::fromUtf8(c.typed));
            pressKey(Qt::Key_Tab);
            settle();
            EXPECT_EQ(texts(responder), QStringList{QString::fromUtf8(c.refusal)});
            // The cell keeps its last value: 0 % for the discount, 1 for the quantities.
            EXPECT_EQ(stored(grid, c.field), c.held);
            // Stored as "30", the value and not its shown "30.00". The line total is as before the
            // refusal.
            EXPECT_EQ(stored(grid, "Fadet_total"), "30");
            EXPECT_EQ(text(form, "Fahdr_total"), "30.00");
            auto* cell = qobject_cast<QLineEdit*>(focused());
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(grid->isAncestorOf(cell));
            EXPECT_EQ(grid->fieldName(grid->currentIndex().column()), c.field);
            EXPECT_EQ(cell->selectedText(), QString::fromUtf8(c.typed));
            // The 2 mends the cell. A discount of 2 % gives 29.40 + 2.06 + 2.35 = 33.81. A
            // quantity of 2 gives 60.00 + 4.20 + 4.80 = 69.00.
            typeKeys("2");
            pressKey(Qt::Key_Tab);
            settle();
            EXPECT_EQ(stored(grid, c.field), "2");
            EXPECT_EQ(text(form, "Fahdr_g_total"), c.mendedTotal);
            EXPECT_EQ(responder.requests.size(), 1U);
        });
    }
}

// A product picked from the list for the second line fills the second line, and the grid stays
// on the cell it was opened from, with the focus, whether the list came from the ellipsis or F2.
TEST_F(Mz42Test, AProductPickedForTheSecondLineStaysOnIt)
{
    const std::int64_t account = table("glm").front().at("Glm_account").toInt();
    // CD/Y2 has only a price on list 3, 7.00.
    insertRow(company(), "ivprod",
              {{"Ivprod_line_code", "CD "}, {"Ivprod_item_code", "Y2"}, {"Ivprod_desc_1", "Gadget"},
               {"Ivprod_sales_accnt", account}, {"Ivprod_price3", 7.0}});
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "F2" : "ellipsis");
        ListAnswer products("CD");
        runForm([&](QWidget* form) {
            openFor(form, Qt::Key_I);
            typeProductLine(form);
            kit::TTamborelDBGrid* grid = lines(form);
            // Insert adds the second line.
            pressKey(Qt::Key_Insert);
            settle();
            ASSERT_EQ(lineCount(form), 2);
            const QModelIndex item = grid->model()->index(1, column(grid, "Fadet_item_code"));
            if (byKey) {
                grid->setCurrentIndex(item);
                settle();
                pressKey(Qt::Key_F2);
            } else {
                // The first way: a click on the item cell's ellipsis button of row 1.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->editButtonRect(item).center());
            }
            settle();
            // The form is activated again once the list has closed, as the user's return to it
            // would do.
            activate(form);
            settle();
            EXPECT_EQ(products.timesShown(), 1);
            EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Widget");
            EXPECT_EQ(cell(form, 1, "Fadet_desc"), "Gadget");
            // 30.00 for the first line plus 7.00 for the second.
            EXPECT_EQ(text(form, "Fahdr_total"), "37.00");
            EXPECT_EQ(grid->currentIndex(), item) << "row " << grid->currentIndex().row();
            EXPECT_EQ(focused(), grid);
            // The next key goes on from the picked line.
            grid->setCurrentIndex(grid->model()->index(1, column(grid, "Fadet_qty_order")));
            settle();
            typeKeys("2");
            pressKey(Qt::Key_Tab);
            settle();
            EXPECT_EQ(cell(form, 1, "Fadet_qty_order"), "2");
            // The 2 goes to the second line only; the first keeps its 1.
            EXPECT_EQ(cell(form, 0, "Fadet_qty_order"), "1");
        });
    }
}

// Down on the last line gives a new line, also from a cell being typed (which is stored first);
// on a line still blank it gives none.
TEST_F(Mz42Test, DownOnTheLastLineAddsALine)
{
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_O);
        typeProductLine(form);
        kit::TTamborelDBGrid* grid = lines(form);
        grid->setCurrentIndex(grid->model()->index(0, column(grid, "Fadet_qty_order")));
        settle();
        typeKeys("2");
        // Down from an open cell stores it first: 2 × 30.00 = 60.00. Then a new line is added
        // below.
        pressKey(Qt::Key_Down);
        settle();
        EXPECT_EQ(cell(form, 0, "Fadet_qty_order"), "2");
        EXPECT_EQ(text(form, "Fahdr_total"), "60.00");
        ASSERT_EQ(lineCount(form), 2);
        EXPECT_EQ(grid->currentIndex().row(), 1);
        // The new line is still blank, so Down adds nothing.
        pressKey(Qt::Key_Down);
        settle();
        EXPECT_EQ(lineCount(form), 2) << "the new line is still blank";
        typeCell(form, "Fadet_desc", "Thanks");
        // With a description the line is no longer blank, and Down adds a third.
        pressKey(Qt::Key_Down);
        settle();
        EXPECT_EQ(lineCount(form), 3);
    });
}

// Up and Down in a cell being typed store it and go to the same cell of the line above or below,
// the focus kept in the grid: the next key goes into that cell.
TEST_F(Mz42Test, UpAndDownInACellBeingTypedGoToTheNextLinesCell)
{
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_O);
        typeProductLine(form);
        pressKey(Qt::Key_Insert);
        settle();
        typeProductLine(form);
        kit::TTamborelDBGrid* grid = lines(form);
        const int qty = column(grid, "Fadet_qty_order");
        grid->setCurrentIndex(grid->model()->index(0, qty));
        settle();
        typeKeys("3");
        pressKey(Qt::Key_Down);
        settle();
        // Down stored the 3 and moved to the same column of the line below.
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, qty));
        typeKeys("5");
        pressKey(Qt::Key_Up);
        settle();
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, qty));
        ASSERT_TRUE(focused() && (focused() == grid || grid->isAncestorOf(focused())));
        typeKeys("4");
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(cell(form, 0, "Fadet_qty_order"), "4");
        EXPECT_EQ(cell(form, 1, "Fadet_qty_order"), "5");
        EXPECT_EQ(lineCount(form), 2);
        // Row 0 ends at 4 (the 3 was typed over) and row 1 at 5: 4 × 30 + 5 × 30 = 270.00.
        EXPECT_EQ(text(form, "Fahdr_total"), "270.00");
    });
    EXPECT_EQ(texts(responder), QStringList{});
}

// F2 in the Line or Item cell opens the product list however the cell was reached, its editor open
// with what it holds or what is being typed: the product picked fills the line.
TEST_F(Mz42Test, F2InACodeCellBeingTypedOpensTheProductList)
{
    const std::int64_t account = table("glm").front().at("Glm_account").toInt();
    insertRow(company(), "ivprod",
              {{"Ivprod_line_code", "CD "}, {"Ivprod_item_code", "Y2"}, {"Ivprod_desc_1", "Gadget"},
               {"Ivprod_sales_accnt", account}, {"Ivprod_price3", 7.0}});
    const struct {
        const char* route;
        std::function<void(QWidget*)> reach;
    } routes[] = {
        {"Tab from the line code",
         [](QWidget* form) {
             focusLines(form);
             typeKeys("CD");
             // Tab from the line code stores "CD" and opens the item's cell.
             pressKey(Qt::Key_Tab);
         }},
        {"Shift+Tab from the description",
         [](QWidget* form) {
             focusLines(form);
             for (const char* code : {"AB", "X1"}) {
                 typeKeys(code);
                 pressKey(Qt::Key_Tab);
                 settle();
             }
             // Shift+Tab from the description opens the item's cell again, holding "X1".
             pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"a click in the Line cell",
         [](QWidget* form) {
             typeProductLine(form);
             kit::TTamborelDBGrid* grid = lines(form);
             const QRect code = grid->visualRect(grid->model()->index(0, column(grid, "Fadet_line_code")));
             const QPoint at = code.topLeft() + QPoint(3, code.height() / 2);
             const auto opened = [grid] { return focused() != grid && grid->isAncestorOf(focused()); };
             // Up to two clicks, until an editor opens. Each wait is longer than the double-click
             // interval, so a second click counts as a single click, not a double one.
             for (int click = 0; click < 2 && !opened(); ++click) {
                 QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                 (void)QTest::qWaitFor(opened, QApplication::doubleClickInterval() + 300);
             }
         }},
    };
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        ListAnswer products("CD");
        runForm([&](QWidget* form) {
            openFor(form, Qt::Key_I);
            route.reach(form);
            settle();
            kit::TTamborelDBGrid* grid = lines(form);
            // The route must leave a cell's editor open, with the focus inside the grid.
            ASSERT_TRUE(focused() != grid && grid->isAncestorOf(focused())) << "the cell is being typed";
            pressKey(Qt::Key_F2);
            settle();
            activate(form);
            settle();
            EXPECT_EQ(products.timesShown(), 1);
            // The pick replaces what the cell held or was being typed with CD/Y2.
            EXPECT_EQ(cell(form, 0, "Fadet_line_code"), "CD ");
            EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Gadget");
            EXPECT_EQ(text(form, "Fahdr_total"), "7.00");
            // The product fills the current line; no line is added.
            EXPECT_EQ(lineCount(form), 1);
        });
    }
    EXPECT_EQ(texts(responder), QStringList{});
}

// The Line and Item cells of the current line have an ellipsis button that opens the product list;
// the other cells have none.
TEST_F(Mz42Test, TheCodesEllipsisButtonsOpenTheProductList)
{
    ListAnswer products("AB");
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        kit::TTamborelDBGrid* grid = focusLines(form);
        const QModelIndex item = grid->model()->index(0, column(grid, "Fadet_item_code"));
        // The line code cell has a button, and the description cell has none.
        EXPECT_FALSE(grid->editButtonRect(grid->model()->index(0, column(grid, "Fadet_line_code"))).isEmpty());
        EXPECT_TRUE(grid->editButtonRect(grid->model()->index(0, column(grid, "Fadet_desc"))).isEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->editButtonRect(item).center());
        settle();
        EXPECT_EQ(products.timesShown(), 1);
        EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Widget");
        EXPECT_EQ(text(form, "Fahdr_total"), "30.00");
        activate(form);
        // A click just inside the item cell's corner, away from its button, must open no list.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(item).topLeft() + QPoint(2, 2));
        settle();
        EXPECT_EQ(products.timesShown(), 1) << "the cell beside the button opens no list";
    });
}

TEST_F(Mz42Test, F2OnTheCodesOpensTheProductListAndEscapeKeepsTheLine)
{
    ListAnswer products("AB");
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        kit::TTamborelDBGrid* grid = focusLines(form);
        grid->setCurrentIndex(grid->model()->index(0, column(grid, "Fadet_item_code")));
        pressKey(Qt::Key_F2);
        settle();
        EXPECT_EQ(products.timesShown(), 1);
        EXPECT_EQ(cell(form, 0, "Fadet_line_code"), "AB ");
        EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Widget");
        EXPECT_EQ(text(form, "Fahdr_total"), "30.00");

        activate(form);
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCurrentIndex(grid->model()->index(0, column(grid, "Fadet_qty_ship")));
        settle();
        typeKeys("4");
        // Escape and then Return: the 4 is still stored, 4 × 30.00 = 120.00.
        pressKey(Qt::Key_Escape);
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(text(form, "Fahdr_total"), "120.00") << "Escape cancels no typing in a line";
    });
}

// Line codes of one to three letters, accented or not, stored as the product file stores them:
// the product picked from the list is the one the line gets.
TEST_F(Mz42Test, F2PicksAProductWhoseLineCodeHoldsAccentedLetters)
{
    const std::int64_t account = table("glm").front().at("Glm_account").toInt();
    struct Case {
        const char* lineCode;
        const char* itemCode;
        const char* desc;
        double price;
        const char* total;
    };
    // Line codes of one, two and three letters, stored padded to three like the product file's.
    const Case cases[] = {
        {"É  ", "X2", "Nut", 2.0, "2.00"},
        {"ÀB ", "X5", "Ring", 5.0, "5.00"},
        {"ÉTÉ", "À1", "Parasol", 7.0, "7.00"},
    };
    for (const Case& c : cases)
        insertRow(company(), "ivprod",
                  {{"Ivprod_line_code", c.lineCode}, {"Ivprod_item_code", c.itemCode}, {"Ivprod_desc_1", c.desc},
                   {"Ivprod_sales_accnt", account}, {"Ivprod_price3", c.price}});
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    for (const Case& c : cases) {
        // The list is answered with the product's description.
        ListAnswer products(c.desc);
        runForm([&](QWidget* form) {
            openFor(form, Qt::Key_I);
            kit::TTamborelDBGrid* grid = lines(form);
            grid->setFocus(Qt::MouseFocusReason);
            settle();
            grid->setCurrentIndex(grid->model()->index(0, column(grid, "Fadet_line_code")));
            pressKey(Qt::Key_F2);
            settle();
            EXPECT_EQ(products.timesShown(), 1) << c.desc;
            EXPECT_EQ(cell(form, 0, "Fadet_line_code"), QString::fromUtf8(c.lineCode)) << c.desc;
            EXPECT_EQ(cell(form, 0, "Fadet_item_code"), QString::fromUtf8(c.itemCode)) << c.desc;
            EXPECT_EQ(cell(form, 0, "Fadet_desc"), c.desc);
            EXPECT_EQ(text(form, "Fahdr_total"), c.total) << c.desc;
        });
    }
    EXPECT_EQ(texts(responder), QStringList{});
}

// The line takes the account as typed, in the chart or not: the save is where accounts are
// checked, and it refuses one that is not in the chart, naming the line.
TEST_F(Mz42Test, TheSalesAccountOfALineIsChangedThroughItsDialog)
{
    // The third account of the chart, a real one.
    const std::int64_t other = table("glm").at(2).at("Glm_account").toInt();
    QString typed = "9999";
    // The hook types whatever `typed` holds when the dialog shows. The test changes it between the
    // two runs.
    ui::WindowShownHook dialog("TChange_account", [&](QWidget* box) {
        typeInto(child<QWidget>(box, "Edit1"), typed);
        child<QPushButton>(box, "Button1")->click();
    });
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        child<QCheckBox>(form, "CheckBox1")->setChecked(false);
        openFor(form, Qt::Key_Q);
        typeProductLine(form);
        // This menu action opens the change-account dialog for the current line.
        form->findChild<QAction*>("Changecost1")->trigger();
        settle();
        EXPECT_EQ(cell(form, 0, "Fadet_sales_accnt"), "9999");
        activate(form);
        pressKey(Qt::Key_F7);
        settle();
        EXPECT_EQ(texts(responder), QStringList{"Quote 1001 cannot be saved: the sales account 9999 of line 1 does not exist."});
        // Nothing of the refused quote reached the tables.
        EXPECT_TRUE(rowWith(table("fadet"), "Fadet_desc", "Widget") == std::nullopt) << "nothing saved";
        typed = QString::number(other);
        form->findChild<QAction*>("Changecost1")->trigger();
        settle();
        activate(form);
        pressKey(Qt::Key_F7);
        settle();
    });
    // The dialog ran twice, with one message: the second account was taken without any complaint.
    EXPECT_EQ(dialog.timesRun(), 2);
    EXPECT_EQ(responder.requests.size(), 1U);
    const auto line = rowWith(table("fadet"), "Fadet_desc", "Widget");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->at("Fadet_sales_accnt").toInt(), other);
}

// What the form hands to the save, typed as a person types: a product line made text carries no
// amount, a line of a quantity and a price alone is saved and posted on the general sales account,
// and the header's totals are those of the lines saved.
TEST_F(Mz42Test, TheLinesSavedAreTheLinesCounted)
{
    // The second chart account is used as receivables and the fourth as general sales.
    const db::Value receivables = table("glm").at(1).at("Glm_account");
    const std::int64_t generalSales = table("glm").at(3).at("Glm_account").toInt();
    // Invoices are numbered after 1000, and payment kind 1 is charged to receivables.
    setControl({{"Ctrl_fa_invoice", std::int64_t{1000}}, {"Ctrl_ar_accnt", receivables},
                {"Ctrl_pmt_name1", "On account"}, {"Ctrl_pmt_accnt1", receivables},
                {"Ctrl_general_sales_accnt", generalSales}});
    // OK accepts the distribution proposed: the whole total on kind 1.
    ui::WindowShownHook payment("Tpayment_frm", [](QWidget* dialog) { child<QPushButton>(dialog, "Button1")->click(); });
    runForm([&](QWidget* form) {
        child<QCheckBox>(form, "CheckBox1")->setChecked(false);
        openFor(form, Qt::Key_I);
        typeProductLine(form);
        EXPECT_EQ(text(form, "Fahdr_g_total"), "34.50");
        // The product line is made text.
        typeCell(form, "Fadet_line_code", "N");
        EXPECT_EQ(cell(form, 0, "Fadet_qty_ship"), "1");
        EXPECT_EQ(cell(form, 0, "Fadet_total"), "0.00");
        for (const char* total : {"Fahdr_total", "Fahdr_tax1", "Fahdr_tax2", "Fahdr_g_total"}) {
            EXPECT_EQ(text(form, total), "0.00") << total;
        }
        pressKey(Qt::Key_Insert);
        settle();
        typeCell(form, "Fadet_line_code", "n");
        EXPECT_EQ(cell(form, 1, "Fadet_qty_ship"), "1") << "a new text line is billed one";
        pressKey(Qt::Key_Insert);
        settle();
        // The third line gets only a quantity and a price.
        typeCell(form, "Fadet_qty_order", "1");
        typeCell(form, "Fadet_price", "10");
        // That line is taxed as the client is: 10.00 + 0.70 + 0.80 = 11.50.
        EXPECT_EQ(text(form, "Fahdr_g_total"), "11.50");
        pressKey(Qt::Key_F7);
        settle();
        EXPECT_TRUE(child<QWidget>(form, "Panel1")->isVisible()) << "saved";
    });
    const auto header = rowWith(table("fahdr"), "Fahdr_invoice", "1001");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->at("Fahdr_total").toMoney(), gl::test::money("10.00"));
    EXPECT_EQ(header->at("Fahdr_g_total").toMoney(), gl::test::money("11.50"));
    std::vector<db::Money> totals;
    for (const RowValues& line : table("fadet"))
        if (line.at("Fadet_invoice").toText() == "1001")
            totals.push_back(line.at("Fadet_total").toMoney());
    // Three lines are saved: the two text lines with no amount, and the 10.00.
    EXPECT_EQ(totals, (std::vector<db::Money>{db::Money(), db::Money(), gl::test::money("10.00")}));
    db::Money generalSalesPosted;
    db::Money posted;
    // The invoice's journal lines are summed, as well as those on general sales.
    for (const RowValues& line : table("gla"))
        if (line.at("Gla_reference").toText() == "1001") {
            posted += line.at("Gla_amount").toMoney();
            if (line.at("Gla_accnt").toInt() == generalSales)
                generalSalesPosted += line.at("Gla_amount").toMoney();
        }
    EXPECT_EQ(posted, db::Money()) << "the entry balances";
    // Posted as a credit of 10.00 to general sales.
    EXPECT_EQ(generalSalesPosted, gl::test::money("-10.00"));
    // The receivable is the grand total, 11.50.
    EXPECT_EQ(rowWith(table("car"), "Car_invoice", "1001")->at("Car_amount").toMoney(), gl::test::money("11.50"));
}

// An invoice of three lines typed while the server goes away: the lines, kept in the module's work
// table, outlive the session; a save while the server is away is refused with everything kept on
// screen, and the save once it is back writes the invoice with its three lines. Another workstation
// that saves an invoice meanwhile (once the server is back, when it was stopped) takes the next
// number: ours takes the one after it, and each invoice keeps its own lines and its own sale.
TEST_F(Mz42Test, AnInvoiceOfThreeLinesTypedWhileTheServerWentAwayIsSavedWithItsLinesOnceItIsBack)
{
    if (!onServer())
        GTEST_SKIP() << "connections to a data server";
    // The three ways the connection is lost.
    enum class Loss { Ended, Stopped, Restarted };
    struct Case {
        const char* what;
        Loss loss;
        const char* othersInvoice; // saved by another workstation meanwhile; none: nobody saves
        const char* invoice;
    };
    // The invoice numbers run on through the six cases from 1000. Another workstation's save takes
    // the next number first, and ours the one after it.
    const Case cases[] = {
        {"connection ended while typing", Loss::Ended, nullptr, "1001"},
        {"connection ended while typing, another saved", Loss::Ended, "1002", "1003"},
        {"server stopped at the save", Loss::Stopped, nullptr, "1004"},
        {"server stopped at the save, another saved once it was back", Loss::Stopped, "1005", "1006"},
        {"server restarted while typing", Loss::Restarted, nullptr, "1007"},
        {"server restarted while typing, another saved", Loss::Restarted, "1008", "1009"},
    };
    const db::Value receivables = table("glm").at(1).at("Glm_account");
    setControl({{"Ctrl_fa_invoice", std::int64_t{1000}}, {"Ctrl_ar_accnt", receivables},
                {"Ctrl_pmt_name1", "On account"}, {"Ctrl_pmt_accnt1", receivables},
                {"Ctrl_general_sales_accnt", table("glm").at(3).at("Glm_account").toInt()}});
    ui::WindowShownHook payment("Tpayment_frm", [](QWidget* dialog) { child<QPushButton>(dialog, "Button1")->click(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saves C2's invoice on another connection, checking the number it is given.
        const auto otherSaves = [&] {
            if (c.othersInvoice) {
                EXPECT_EQ(anotherWorkstationInvoices("C2", "40.00"), c.othersInvoice);
            }
        };
        ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
        runForm([&](QWidget* form) {
            child<QCheckBox>(form, "CheckBox1")->setChecked(false);
            openFor(form, Qt::Key_I);
            typeProductLine(form);
            pressKey(Qt::Key_Insert);
            settle();
            typeCell(form, "Fadet_line_code", "n");
            pressKey(Qt::Key_Insert);
            settle();
            typeCell(form, "Fadet_qty_order", "1");
            typeCell(form, "Fadet_price", "10");
            ASSERT_EQ(lineCount(form), 3);
            if (c.loss == Loss::Ended)
                companydb::test::endWorkstationSessions();
            // The server goes down and comes back at once: the typed lines must survive the
            // reconnection.
            if (c.loss == Loss::Restarted)
                companydb::test::ServerOutage().end();
            if (c.loss == Loss::Stopped) {
                // The server stays down while this object lives. F7 is pressed during that time,
                // and the save is refused.
                companydb::test::ServerOutage outage;
                pressKey(Qt::Key_F7);
                settle();
                EXPECT_TRUE(form->isVisible()) << "the module stays open";
                EXPECT_FALSE(child<QWidget>(form, "Panel1")->isVisible()) << "not saved";
                // Nothing typed is lost on screen when the save is refused.
                EXPECT_EQ(lineCount(form), 3);
            }
            // When the server was stopped, this runs after the outage has ended, so the other save
            // can reach it.
            otherSaves();
            // The module's watch makes its connections again within a second of the server's return.
            QTest::qWait(1500);
            EXPECT_EQ(lineCount(form), 3) << "the typed lines outlived the session";
            pressKey(Qt::Key_F7);
            settle();
            EXPECT_TRUE(child<QWidget>(form, "Panel1")->isVisible()) << "saved";
        });
        const QStringList told = texts(responder);
        // The message comes only when the save itself met the server while it was down.
        EXPECT_EQ(told, c.loss == Loss::Stopped ? QStringList{"The connection to the data server was lost. What you "
                                                              "typed is kept: save again once the server is back."}
                                                : QStringList{});
        // Each invoice as its own workstation typed it, posted as a sale of its own that balances.
        const auto savedAs = [&](const char* number, const char* client, int lines) {
            SCOPED_TRACE(number);
            const auto header = rowWith(table("fahdr"), "Fahdr_invoice", number);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->at("Fahdr_client").toText(), client);
            EXPECT_EQ(invoiceLines(number), lines);
            const auto receivable = rowWith(table("car"), "Car_invoice", number);
            ASSERT_TRUE(receivable);
            EXPECT_EQ(receivable->at("Car_client").toText(), client);
            EXPECT_EQ(receivable->at("Car_amount").toMoney(), header->at("Fahdr_g_total").toMoney());
            const std::vector<db::Money> sale = saleLines(number);
            EXPECT_GE(sale.size(), 2u);
            EXPECT_EQ(std::accumulate(sale.begin(), sale.end(), db::Money()), db::Money()) << "the sale balances";
        };
        // Ours is C1's three lines, under its case's number.
        savedAs(c.invoice, "C1", 3);
        if (c.othersInvoice)
            savedAs(c.othersInvoice, "C2", 1);
    }
    // Six invoices of ours and three of the others: 9 receivables, none written over.
    EXPECT_EQ(table("car").size(), 9u) << "one sale an invoice, none saved over";
}

// A date that is no date, or no date at all, is told once as the field is left and the focus goes
// back to it; Accept saves nothing until the document has a date and a due date.
TEST_F(Mz42Test, ADocumentIsNeverSavedWithoutARealDate)
{
    const auto headers = table("fahdr");
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_O);
        typeProductLine(form);
        auto* date = child<QWidget>(form, "Fahdr_date");
        // Typed as digits and shown as 31/02/2026, a day that does not exist.
        typeInto(date, "31022026");
        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_EQ(texts(responder), QStringList{"'31/02/2026' is not a valid date."});
        EXPECT_EQ(focused(), date);

        // The field is emptied before Accept.
        typeInto(date, "");
        pressKey(Qt::Key_Delete);
        QTest::mouseClick(child<QPushButton>(form, "Accept_btn"), Qt::LeftButton);
        settle();
        EXPECT_EQ(texts(responder), (QStringList{"'31/02/2026' is not a valid date.", "Please enter a date."}));
        EXPECT_EQ(focused(), date);

        // F7 in the empty field tells the same as Accept does.
        pressKey(Qt::Key_F7);
        settle();
        EXPECT_EQ(responder.requests.size(), 3U) << "F7 in the field tells it too";
        EXPECT_EQ(focused(), date);

        // With a valid date, only the empty due date remains to be refused.
        typeInto(date, "14112026");
        auto* dueDate = child<QWidget>(form, "Fahdr_du_date");
        typeInto(dueDate, "");
        pressKey(Qt::Key_Delete);
        QTest::mouseClick(child<QPushButton>(form, "Accept_btn"), Qt::LeftButton);
        settle();
        EXPECT_EQ(responder.requests.size(), 4U);
        EXPECT_EQ(responder.requests.back().text.toStdString(), "Please enter a date.") << "nor without its due date";
        EXPECT_EQ(focused(), dueDate);
    });
    EXPECT_EQ(table("fahdr"), headers);
}

// A client whose terms are not on file: the document is due on its own date, as with terms of 0
// days, and is saved without asking for a due date.
TEST_F(Mz42Test, TermsNotOnFileMakeTheDocumentDueOnItsDate)
{
    // Terms 77 match none on file.
    setRow(company(), "cli", "Cli_code", db::Value("C2"), {{"Cli_terms", std::int64_t{77}}});
    const size_t documents = table("fahdr").size();
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_O, "C2");
        typeProductLine(form);
        EXPECT_FALSE(text(form, "Fahdr_date").trimmed().isEmpty());
        // The due date is the document's own date.
        EXPECT_EQ(text(form, "Fahdr_du_date"), text(form, "Fahdr_date"));
        QTest::mouseClick(child<QPushButton>(form, "Accept_btn"), Qt::LeftButton);
        settle();
    });
    EXPECT_FALSE(texts(responder).contains("Please enter a date.")) << texts(responder).join('|').toStdString();
    const auto headers = table("fahdr");
    ASSERT_EQ(headers.size(), documents + 1);
    for (const auto& header : headers) {
        if (header.at("Fahdr_client").toText() == "C2") {
            EXPECT_EQ(header.at("Fahdr_du_date").toDate(), header.at("Fahdr_date").toDate());
        }
    }
}

TEST_F(Mz42Test, AcceptSavesTheDocumentInPlaceOfTheOneLoadedAndStartsAfresh)
{
    const db::Value receivables = table("glm").at(1).at("Glm_account");
    // Invoices are numbered after 500 and orders after 70. Payment kind 1 is charged to
    // receivables.
    setControl({{"Ctrl_fa_invoice", std::int64_t{500}}, {"Ctrl_fa_order", std::int64_t{70}},
                {"Ctrl_ar_accnt", receivables}, {"Ctrl_pmt_name1", "On account"}, {"Ctrl_pmt_accnt1", receivables}});
    // An invoice's whole total is proposed on the kind charged to the client's account.
    ui::WindowShownHook payment("Tpayment_frm", [](QWidget* dialog) { child<QPushButton>(dialog, "Button1")->click(); });
    struct Case {
        Qt::Key kind;
        MsgButton fromOrders;
        const char* loaded;
        const char* doc;
        const char* number;
        const char* gone; // the loaded document's type, which the save removes
    };
    // A quote loaded into an order saves as order 71 and removes quote 12. Order 40 saved again
    // keeps its number and removes nothing. Order 40 loaded into an invoice saves as invoice 501
    // and removes the order.
    const Case cases[] = {{Qt::Key_O, MsgButton::No, "12", "2", "71", "3"},
                          {Qt::Key_O, MsgButton::Yes, "40", "2", "40", nullptr},
                          {Qt::Key_I, MsgButton::Ok, "40", "1", "501", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ActingResponder responder([&](const ui::DialogRequest&) { return c.fromOrders; });
        runForm([&](QWidget* form) {
            child<QCheckBox>(form, "CheckBox1")->setChecked(false);
            openFor(form, c.kind);
            load(form, c.loaded);
            lines(form)->setFocus(Qt::MouseFocusReason);
            settle();
            // Down goes past the loaded line to a new one, where the product line is typed.
            pressKey(Qt::Key_Down);
            typeProductLine(form);
            pressKey(Qt::Key_F7);
            settle();
            EXPECT_TRUE(child<QWidget>(form, "Panel1")->isVisible()) << "a new document after the save";
        });
        for (const auto& request : responder.requests) {
            EXPECT_EQ(request.text, "Select from client orders ?") << request.text.toStdString();
        }
        const auto header = rowWith(table("fahdr"), "Fahdr_invoice", c.number);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->at("Fahdr_doc").toText(), c.doc);
        // The saved document records the number it was loaded from.
        EXPECT_EQ(header->at("Fahdr_order").toInt(), std::stoi(c.loaded));
        int lineCount = 0;
        for (const RowValues& line : table("fadet"))
            lineCount += line.at("Fadet_doc").toText() == c.doc && line.at("Fadet_invoice").toText() == c.number;
        EXPECT_EQ(lineCount, 2) << "the loaded line and the one typed";
        if (c.doc == std::string("1")) {
            // The invoice's whole total went to payment kind 1.
            EXPECT_EQ(header->at("Fahdr_pmt1").toMoney(), header->at("Fahdr_g_total").toMoney());
        }
        // The loaded document of the other type is gone from the headers.
        if (c.gone) {
            for (const RowValues& other : table("fahdr")) {
                EXPECT_FALSE(other.at("Fahdr_doc").toText() == c.gone && other.at("Fahdr_invoice").toText() == c.loaded);
            }
        }
    }
    // Only the invoice case asked for the payment.
    EXPECT_EQ(payment.timesRun(), 1) << "for the invoice alone";
}

// After a save the form stands as it opened: the four totals show, empty, each in its place beside
// its caption. While the next document waits for its client the totals are hidden, and the captions
// still keep their places.
TEST_F(Mz42Test, TheTotalsKeepTheirPlacesAfterASave)
{
    // The four totals. Each is paired with its caption, named Label_ plus the total's name.
    const char* const totals[] = {"Fahdr_total", "Fahdr_tax1", "Fahdr_tax2", "Fahdr_g_total"};
    auto placeOf = [](QWidget* form, const QString& name) {
        auto* widget = child<QWidget>(form, name.toUtf8().constData());
        return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
    };
    auto places = [&](QWidget* form) {
        std::vector<QRect> all;
        for (const char* total : totals)
            all.insert(all.end(), {placeOf(form, QStringLiteral("Label_") + total), placeOf(form, total)});
        return all;
    };
    // French, whose captions are longer.
    link.Link_language = l10n::French;
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        const std::vector<QRect> opened = places(form);
        // Caption and box alternate, each to the left of the next and at least 20 pixels wide.
        for (std::size_t i = 0; i + 1 < opened.size(); ++i) {
            EXPECT_LE(opened[i].right(), opened[i + 1].left()) << "caption and box side by side, in order";
            EXPECT_GE(opened[i].width(), 20);
        }
        openFor(form, Qt::Key_O);
        typeProductLine(form);
        pressKey(Qt::Key_F7);
        settle();
        ASSERT_TRUE(child<QWidget>(form, "Panel1")->isVisible()) << "saved";
        for (const char* total : totals) {
            EXPECT_TRUE(child<QLineEdit>(form, total)->isVisible()) << total;
            // Shown, but empty after the save.
            EXPECT_EQ(text(form, total), "") << total;
        }
        EXPECT_EQ(places(form), opened);
        // Where the variable names a folder, a picture of the form is saved in it.
        if (const QString folder = qEnvironmentVariable("TAMDESK_LOOK_DIR"); !folder.isEmpty())
            form->grab().save(folder + "/mz42-after-save.png");

        // A new invoice waits for its client, and the totals are hidden meanwhile.
        pressKey(Qt::Key_I);
        settle();
        for (const char* total : totals)
            EXPECT_FALSE(child<QLineEdit>(form, total)->isVisible()) << total;
        EXPECT_EQ(places(form), opened);
    });
}

// After a save every header box stands disabled and is painted as disabled, the due date as the
// others, whether the user went through it or not.
TEST_F(Mz42Test, AfterASaveTheDueDateLooksAsTheOtherHeaderBoxes)
{
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
        runForm([&](QWidget* form) {
            child<QCheckBox>(form, "CheckBox1")->setChecked(false);
            openFor(form, Qt::Key_O);
            // A click into the due date and a Tab past it, so that the user has gone through it.
            QTest::mouseClick(child<QWidget>(form, "Fahdr_du_date"), Qt::LeftButton);
            settle();
            pressKey(Qt::Key_Tab);
            settle();
            typeProductLine(form);
            pressKey(Qt::Key_F7);
            settle();
            ASSERT_TRUE(child<QWidget>(form, "Panel1")->isVisible()) << "saved";
            snapshot(form, QStringLiteral("Tmz42_frm_after_save_%1").arg(language));
            // The colour the palette gives a disabled box's background.
            const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Base);
            for (const char* box :
                 {"Client_code", "Order_no", "Fahdr_shp_nom", "Fahdr_date", "Fahdr_du_date", "Fahdr_po", "Fahdr_ship_via"}) {
                auto* edit = child<QLineEdit>(form, box);
                EXPECT_FALSE(edit->isEnabled()) << box;
                // A pixel near the right edge at mid-height, away from the text.
                EXPECT_EQ(edit->grab().toImage().pixelColor(edit->width() - 4, edit->height() / 2), grey) << box;
            }
        });
        EXPECT_EQ(texts(responder), QStringList{});
    }
}

TEST_F(Mz42Test, AnInvoiceWhosePaymentIsCancelledIsNotSaved)
{
    const auto headers = table("fahdr");
    // Button2 cancels the payment.
    ui::WindowShownHook payment("Tpayment_frm", [](QWidget* dialog) { child<QPushButton>(dialog, "Button2")->click(); });
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        typeProductLine(form);
        pressKey(Qt::Key_F7);
        settle();
        // Still on the invoice, not back on the start panel.
        EXPECT_FALSE(child<QWidget>(form, "Panel1")->isVisible());
        EXPECT_EQ(cell(form, 0, "Fadet_desc"), "Widget") << "the invoice stays as typed";
    });
    EXPECT_EQ(payment.timesRun(), 1);
    // No header was written.
    EXPECT_EQ(table("fahdr"), headers);
}

// A price below zero (a line that gives back) shows its sign and three decimals, as it is held:
// never the whole number without its sign.
TEST_F(Mz42Test, APriceBelowZeroShowsItsSignAndThreeDecimals)
{
    ListAnswer lists("C2");
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        openFor(form, Qt::Key_I);
        typeProductLine(form);
        // A negative price, typed with one decimal.
        typeCell(form, "Fadet_price", "-12.5");
        EXPECT_EQ(cell(form, 0, "Fadet_price"), "-12.500");
        EXPECT_EQ(stored(lines(form), "Fadet_price"), "-12.5");
        // C1 has no discount, so the line and the header total are -12.50.
        EXPECT_EQ(text(form, "Fahdr_total"), "-12.50");
    });
}

} // namespace
} // namespace tamdesk::inv::test
