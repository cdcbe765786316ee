// Both displays driven through their loaded libraries: the client a context names, the lines that
// a drag of the list or of a statement carries, the words of the row types in both languages, the
// price list shown, the neutral wording of the supplier's statement, and a Ctrl drag of 100,000
// clients that the list's grid does not read.
#include "LedgerFixture.h"

#include "kit/TTamborelDBGrid.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace tamdesk::arap::test {
namespace {

using tamdesk::test::child;
using tamdesk::test::RowValues;

// The display's library code for runMaintenanceForm, the object name of its form, and the object
// name of the button that closes it.
struct Display {
    const char* code;
    const char* form;
    const char* exit;
};
constexpr Display clients{"dw44", "Tdw44_frm", "Exit_btn"};
constexpr Display suppliers{"kv43", "Tkv43_Frm", "Button1"};

class PartyDisplayTest : public gl::test::LedgerFixture {
protected:
    // The date format is written after the skip check, so a skipped test writes no setting.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        breaksBooksOnPurpose("lays out the rows the display of clients and suppliers reads; posts nothing");
        if (IsSkipped())
            return;
        // Every expected line below relies on this format; for example a Car_date of 2026-02-05
        // reads 05/02/2026.
        settings::Store::instance().write("Settings", "DateFmt", "DD/MM/YYYY");
    }

    // Returns what runMaintenanceForm returns, which the tests expect to be 1. After `act`, the
    // form is closed with its exit button only if it is still visible, so an `act` that closed the
    // form is not followed by a second click.
    int runDisplay(const Display& display, const std::function<void(QWidget*)>& act)
    {
        return runMaintenanceForm(display.code, display.form, [&](QWidget* form) {
            act(form);
            if (form->isVisible())
                child<QPushButton>(form, display.exit)->click();
        });
    }

    // Every client gets the same address, contact and telephone, so list lines differ only by code
    // and name. Cli_adr2 is left out and so shows as an empty field. A priceList of 0 stands for
    // no list.
    void addClient(const char* code, const char* name, int priceList = 0)
    {
        insertRow(company(), "cli",
                  {{"Cli_code", code}, {"Cli_name", name}, {"Cli_adr1", "1 Main St"}, {"Cli_city", "Ottawa"},
                   {"Cli_prov", "ON"}, {"Cli_country", "Canada"}, {"Cli_postal_code", "K1A 0B1"},
                   {"Cli_contact", "Ann"}, {"Cli_tel", "613-555-0100"}, {"Cli_price_list", priceList}});
    }

    // Reads the field from the dataset behind the named grid's data source, that is, the record
    // the dataset stands on.
    static QString current(QWidget* form, const char* grid, const char* field)
    {
        return QString::fromStdString(child<kit::TTamborelDBGrid>(form, grid)->DataSource()->dataset()->field(field).asText());
    }
    // The form's olelines box receives the text each drag carries, so the tests read it right
    // after a press.
    static QString dragged(QWidget* form) { return child<QPlainTextEdit>(form, "olelines")->toPlainText(); }
};

// The addresses the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    // Q_INVOKABLE lets QDesktopServices::setUrlHandler call this method by its name "open".
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};

// Presses the left button on a grid's row with `modifiers`; the drag that starts ends with the
// release that follows at once.
void pressRow(kit::TTamborelDBGrid* grid, int row, Qt::KeyboardModifiers modifiers, Qt::MouseButton button = Qt::LeftButton)
{
    // Aims at the centre of the row's first cell.
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    // The release is queued on a zero timer before the press is sent, so it is delivered from the
    // event loop while the press is still being handled and ends the drag that press starts.
    QTimer::singleShot(0, grid, [grid, at, modifiers, button] { QTest::mouseRelease(grid->viewport(), button, modifiers, at); });
    QTest::mousePress(grid->viewport(), button, modifiers, at);
}

// The text a grid shows in the column of `field` on `row`.
QString cell(kit::TTamborelDBGrid* grid, int row, const char* field)
{
    // The column is found by field name rather than by position, so a change in column order does
    // not change the result. A missing column fails the test and returns an empty string.
    for (int section = 0; section < grid->model()->columnCount(); ++section)
        if (grid->fieldName(section) == field)
            return grid->model()->index(row, section).data().toString();
    ADD_FAILURE() << "no column " << field;
    return {};
}

// Unlike cell, a missing column only returns an empty string, which the caller's comparison then
// rejects.
QString heading(kit::TTamborelDBGrid* grid, const char* field)
{
    for (int section = 0; section < grid->model()->columnCount(); ++section)
        if (grid->fieldName(section) == field)
            return grid->model()->headerData(section, Qt::Horizontal).toString();
    return {};
}

// The clients are added as C3, C1, C2, but the list shows them in code order. So C2 is row 1, C3
// is row 2, and an unknown code (C9) or an empty parameter falls back to C1 on row 0.
TEST_F(PartyDisplayTest, OpensOnTheLinkedClientOrElseOnTheFirstWithTheListFocused)
{
    for (const char* code : {"C3", "C1", "C2"})
        addClient(code, "Client");
    struct Case {
        const char* parameter;
        const char* shown;
        int row;
    };
    for (const Case c : {Case{"C2", "C2", 1}, Case{"C3", "C3", 2}, Case{"C9", "C1", 0}, Case{"", "C1", 0}}) {
        // The context's parameter names the client the display should open on.
        link.Link_parameter = c.parameter;
        EXPECT_EQ(runDisplay(clients, [&](QWidget* form) {
                      auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid1");
                      EXPECT_EQ(current(form, "DBGrid1", "Cli_code"), c.shown) << c.parameter;
                      EXPECT_EQ(grid->currentIndex().row(), c.row) << c.parameter;
                      EXPECT_EQ(QApplication::focusWidget(), grid);
                  }),
                  1);
    }
}

// The parameter names a client that does not exist. Presses at (20, 20), with and without Ctrl,
// land where no row is, so nothing is dragged and the display asks for no dialog.
TEST_F(PartyDisplayTest, EmptyFilesOpenAndDragNothing)
{
    for (const Display* display : {&clients, &suppliers}) {
        link.Link_parameter = "C1";
        // Records every dialog the display asks for; the check after the run expects none.
        ui::ScriptedResponder responder;
        EXPECT_EQ(runDisplay(*display, [&](QWidget* form) {
                      for (const char* name : {"DBGrid1", "DBGrid2"}) {
                          auto* grid = child<kit::TTamborelDBGrid>(form, name);
                          EXPECT_EQ(grid->model()->rowCount(), 0);
                          for (const auto modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)})
                              QTest::mousePress(grid->viewport(), Qt::LeftButton, modifiers, QPoint(20, 20));
                      }
                      EXPECT_EQ(dragged(form), "");
                  }),
                  1)
            << display->code;
        EXPECT_TRUE(responder.requests().empty()) << display->code;
    }
}

// A Ctrl press on row 2 drags every client, one tab-joined line each, and leaves the list on C1. A
// plain press on row 1 drags only C2's card, one field per line. The box is then cleared so the
// right and middle presses can be checked for carrying nothing.
TEST_F(PartyDisplayTest, CtrlDragOfTheListGivesEveryClientInCodeOrderThenTheFirstClient)
{
    addClient("C3", "Third");
    addClient("C1", "First");
    addClient("C2", "Second");
    link.Link_parameter = "C2";
    QString all, one, rightButton;
    runDisplay(clients, [&](QWidget* form) {
        auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid1");
        pressRow(grid, 2, Qt::ControlModifier);
        all = dragged(form);
        EXPECT_EQ(current(form, "DBGrid1", "Cli_code"), "C1");
        EXPECT_EQ(grid->currentIndex().row(), 0);
        pressRow(grid, 1, Qt::NoModifier);
        one = dragged(form);
        child<QPlainTextEdit>(form, "olelines")->clear();
        pressRow(grid, 2, Qt::NoModifier, Qt::RightButton);
        pressRow(grid, 2, Qt::ControlModifier, Qt::MiddleButton);
        rightButton = dragged(form);
    });
    const QString tail = "\t1 Main St\t\tOttawa\tON\tCanada\tK1A 0B1\tAnn\t613-555-0100";
    // The last empty item comes from the newline that ends the final line.
    EXPECT_EQ(all.split('\n'), QStringList({"C1\tFirst" + tail, "C2\tSecond" + tail, "C3\tThird" + tail, ""}));
    EXPECT_EQ(one, "C2\nSecond\n1 Main St\n\nOttawa\nON\nCanada\nK1A 0B1\nAnn\n613-555-0100\n");
    EXPECT_EQ(rightButton, ""); // only the left button drags
}

TEST_F(PartyDisplayTest, ARowShowsItsTypeInTheLanguageAndIsDraggedWithItsCode)
{
    addClient("C1", "First");
    addClient("C2", "Second");
    // Every row shares invoice 1001, the date 2026-02-05 and salesrep S1. Without a due date,
    // Car_du_date is not set and its field in the drag stays empty.
    const auto row = [&](const char* client, const char* reference, const char* type, const char* amount,
                         std::optional<db::Date> due) {
        RowValues values{{"Car_client", client},  {"Car_invoice", "1001"},
                         {"Car_ref", reference},  {"Car_date", db::Date(2026, 2, 5)},
                         {"Car_type", type},      {"Car_amount", gl::test::money(amount)},
                         {"Car_slsm", "S1"}};
        if (due)
            values["Car_du_date"] = *due;
        insertRow(company(), "car", values);
    };
    // In the statement's order: the receipt (reference "A") before the sale.
    row("C1", "A", "2", "-200", std::nullopt);
    row("C1", "B", "1", "1234.5", db::Date(2026, 3, 7));
    row("C2", "C", "1", "5", db::Date(2026, 3, 7));
    // Only C1's two rows are expected, since C2's row belongs to another client. The type travels
    // as its code ("2", "1") while the grid shows its word. Amounts carry two decimals and
    // thousands, so 1234.5 becomes 1,234.50.
    const QStringList lines{"C1\t1001\tA\tS1\t05/02/2026\t2\t\t-200.00", "C1\t1001\tB\tS1\t05/02/2026\t1\t07/03/2026\t1,234.50", ""};
    struct Case {
        int language;
        const char* receipt;
        const char* sale;
    };
    for (const Case c : {Case{l10n::English, "Receipt", "Sale"}, Case{l10n::French, "Recette", "Vente"}}) {
        link.Link_language = c.language;
        link.Link_parameter = "C1";
        QString all, one;
        runDisplay(clients, [&](QWidget* form) {
            child<QTabWidget>(form, "PageControl1")->setCurrentIndex(4);
            auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid2");
            ASSERT_EQ(grid->model()->rowCount(), 2);
            EXPECT_EQ(cell(grid, 0, "strType"), c.receipt);
            EXPECT_EQ(cell(grid, 1, "strType"), c.sale);
            EXPECT_EQ(cell(grid, 1, "Car_amount"), "1,234.50");
            // A Ctrl press drags every row of the client shown, whichever row is pressed, and then
            // moves the statement back to its first row.
            pressRow(grid, 1, Qt::ControlModifier);
            all = dragged(form);
            EXPECT_EQ(current(form, "DBGrid2", "Car_ref"), "A"); // back on the first row
            pressRow(grid, 0, Qt::NoModifier);
            one = dragged(form);
        });
        EXPECT_EQ(all.split('\n'), lines) << c.language;
        // A plain press drags only the pressed row's line, ended by a newline.
        EXPECT_EQ(one, lines[0] + '\n') << c.language;
    }
}

// All three rows belong to C2. The display opens on C1, whose statement is empty, and pressing C2
// on row 1 of the list reloads the statement with C2's three rows.
TEST_F(PartyDisplayTest, TheStatementFollowsTheClientChosenInTheList)
{
    addClient("C1", "First");
    addClient("C2", "Second");
    for (const char* invoice : {"1", "2", "3"})
        insertRow(company(), "car", {{"Car_client", "C2"}, {"Car_invoice", invoice}, {"Car_type", "1"}});
    runDisplay(clients, [&](QWidget* form) {
        auto* statement = child<kit::TTamborelDBGrid>(form, "DBGrid2");
        EXPECT_EQ(statement->model()->rowCount(), 0);
        pressRow(child<kit::TTamborelDBGrid>(form, "DBGrid1"), 1, Qt::NoModifier);
        EXPECT_EQ(current(form, "DBGrid1", "Cli_code"), "C2");
        EXPECT_EQ(statement->model()->rowCount(), 3);
    });
}

// Supplier lines have no salesrep field, so each has seven fields. The second row has no due date
// and shows an empty field; -1234.5 becomes -1,234.50.
TEST_F(PartyDisplayTest, TheSupplierStatementIsDraggedWithSevenFieldsAndItsTypesNamed)
{
    insertRow(company(), "sup", {{"Sup_code", "S1"}, {"Sup_name", "Supplier One"}});
    insertRow(company(), "cap", {{"Cap_supplier", "S1"}, {"Cap_invoice", "INV-1"}, {"Cap_ref", "A"},
                                 {"Cap_date", db::Date(2026, 2, 5)}, {"Cap_type", "1"},
                                 {"Cap_du_date", db::Date(2026, 3, 7)}, {"Cap_amount", gl::test::money("1234.5")}});
    insertRow(company(), "cap", {{"Cap_supplier", "S1"}, {"Cap_invoice", "INV-1"}, {"Cap_ref", "B"},
                                 {"Cap_date", db::Date(2026, 2, 9)}, {"Cap_type", "2"},
                                 {"Cap_amount", gl::test::money("-1234.5")}});
    struct Case {
        int language;
        const char* purchase;
        const char* disbursement;
    };
    for (const Case c : {Case{l10n::English, "Purchase", "Disbursement"}, Case{l10n::French, "Achat", "Déboursé"}}) {
        link.Link_language = c.language;
        QString all;
        runDisplay(suppliers, [&](QWidget* form) {
            auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid2");
            ASSERT_EQ(grid->model()->rowCount(), 2);
            // fromUtf8 keeps the accented letters of the French words intact.
            EXPECT_EQ(cell(grid, 0, "strType"), QString::fromUtf8(c.purchase));
            EXPECT_EQ(cell(grid, 1, "strType"), QString::fromUtf8(c.disbursement));
            pressRow(grid, 0, Qt::ControlModifier);
            all = dragged(form);
        });
        EXPECT_EQ(all.split('\n'), QStringList({"S1\tINV-1\tA\t05/02/2026\t1\t07/03/2026\t1,234.50",
                                                "S1\tINV-1\tB\t09/02/2026\t2\t\t-1,234.50", ""}));
    }
}

// An advance, a cheque's payment on account, is a row of its own numbered by the cheque: a
// disbursement in credit.
TEST_F(PartyDisplayTest, AnAdvanceShowsAsADisbursementInCredit)
{
    // The invoice and the reference both carry the cheque's number, and the type is 2 with a
    // negative amount.
    insertRow(company(), "sup", {{"Sup_code", "S1"}, {"Sup_name", "Supplier One"}});
    insertRow(company(), "cap", {{"Cap_supplier", "S1"}, {"Cap_invoice", "100"}, {"Cap_ref", "100"},
                                 {"Cap_date", db::Date(2026, 3, 10)}, {"Cap_type", "2"},
                                 {"Cap_du_date", db::Date(2026, 3, 10)}, {"Cap_amount", gl::test::money("-200")}});
    runDisplay(suppliers, [&](QWidget* form) {
        auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid2");
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(cell(grid, 0, "Cap_invoice"), "100");
        EXPECT_EQ(cell(grid, 0, "strType"), "Disbursement");
        EXPECT_EQ(cell(grid, 0, "Cap_amount"), "-200.00");
    });
}

// The Intl setting reads the same as "Y" in lower case. Under it, the supplier's reference heading
// becomes "Check" in English but stays "Référence" in French. The client's reference heading stays
// "Reference" either way, and the client's English captions switch to "State", "check" and
// numbered taxes.
TEST_F(PartyDisplayTest, TheNeutralWordingChangesTheCaptionsEachDisplayNamesInItsLanguages)
{
    // What a caption reads: a label, a check box or the heading of a statement column.
    struct Case {
        const Display& display;
        const char* intl;
        int language;
        const char* control; // a label or check box, or "DBGrid2" for the reference column's heading
        const char* text;
    };
    const Case cases[] = {
        {suppliers, "Y", l10n::English, "DBGrid2", "Check"},
        {suppliers, "y", l10n::English, "DBGrid2", "Check"},
        {suppliers, "N", l10n::English, "DBGrid2", "Reference"},
        {suppliers, "Y", l10n::French, "DBGrid2", "Référence"},
        {suppliers, "Y", l10n::English, "Label_Edit_prov", "State"},
        {suppliers, "Y", l10n::English, "Label_Edit_postal_code", "Zip code"},
        {suppliers, "Y", l10n::French, "Label_Edit_prov", "Province"},
        {clients, "Y", l10n::English, "DBGrid2", "Reference"},
        {clients, "Y", l10n::English, "Label_Edit_prov", "State"},
        {clients, "Y", l10n::English, "Label_Edit_nsf_date", "Date last NSF check"},
        {clients, "N", l10n::English, "Label_Edit_nsf_date", "Date last NSF cheque"},
        {clients, "Y", l10n::English, "CheckBox_tax_fed", "Charge tax 1"},
        {clients, "Y", l10n::English, "CheckBox_tax_pro", "Charge tax 2"},
        {clients, "N", l10n::English, "CheckBox_tax_fed", "Charge G.S.T./H.S.T."},
        {clients, "Y", l10n::French, "CheckBox_tax_fed", "Charger taxe 1"},
        {clients, "Y", l10n::French, "CheckBox_tax_pro", "Charger taxe 2"},
        {clients, "N", l10n::French, "CheckBox_tax_pro", "Charger T.V.P."},
        {clients, "Y", l10n::French, "Label_Edit_adr1", "Adresse ligne 1"},
        {clients, "Y", l10n::French, "Label_Edit_prov", "Province"},
    };
    for (const Case& c : cases) {
        settings::Store::instance().write("Settings", "Intl", c.intl);
        link.Link_language = c.language;
        runDisplay(c.display, [&](QWidget* form) {
            // For DBGrid2 the heading of the reference column is read: Car_ref for clients,
            // Cap_ref for suppliers. For any other control its "text" property is read, which
            // labels and check boxes share.
            const QString shown = std::string_view(c.control) == "DBGrid2"
                ? heading(child<kit::TTamborelDBGrid>(form, "DBGrid2"), &c.display == &clients ? "Car_ref" : "Cap_ref")
                : child<QWidget>(form, c.control)->property("text").toString();
            EXPECT_EQ(shown, QString::fromUtf8(c.text)) << c.display.code << " " << c.intl << " " << c.language << " " << c.control;
            // The French window title of the client display is checked under every Intl value.
            if (c.language == l10n::French && &c.display == &clients) {
                EXPECT_EQ(form->windowTitle(), "Affichage des clients");
            }
        });
    }
}

// Only C2 and S1 have an address. Clients open on C2 through the parameter; suppliers, with an
// empty parameter, open on their first supplier, S1. The handler is removed afterwards so later
// runs do not reach the recorder.
TEST_F(PartyDisplayTest, TheEmailButtonWritesToTheClientShown)
{
    addClient("C1", "First");
    addClient("C2", "Second");
    insertRow(company(), "sup", {{"Sup_code", "S1"}, {"Sup_email", "orders@example.ca"}});
    setRow(company(), "cli", "Cli_code", db::Value("C2"), {{"Cli_email", "ap@example.ca"}});
    UrlRecorder opened;
    // mailto addresses go to the recorder, so no mail program is started.
    QDesktopServices::setUrlHandler("mailto", &opened, "open");
    link.Link_parameter = "C2";
    runDisplay(clients, [](QWidget* form) { child<QPushButton>(form, "SpeedButton3")->click(); });
    link.Link_parameter = "";
    runDisplay(suppliers, [](QWidget* form) { child<QPushButton>(form, "SpeedButton3")->click(); });
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0], QUrl("mailto:ap@example.ca"));
    EXPECT_EQ(opened.urls[1], QUrl("mailto:orders@example.ca"));
}

// List numbers 3 and 4 show their names. List 1 has an empty name, and 0 and 6 lie outside the
// five names read, so all three show an empty field.
TEST_F(PartyDisplayTest, AClientShowsTheNameOfTheListItsNumberNames)
{
    setControl({{"Ctrl_pl_name1", ""}, {"Ctrl_pl_name2", ""}, {"Ctrl_pl_name3", "Export"}, {"Ctrl_pl_name4", "Staff"},
                {"Ctrl_pl_name5", ""}});
    struct Case {
        const char* code;
        int list;
        const char* shown;
    };
    const Case cases[] = {{"C1", 3, "Export"}, {"C2", 4, "Staff"}, {"C3", 1, ""}, {"C4", 0, ""}, {"C5", 6, ""}};
    for (const Case& c : cases)
        addClient(c.code, "Client", c.list);
    for (const Case& c : cases) {
        link.Link_parameter = c.code;
        runDisplay(clients, [&](QWidget* form) {
            EXPECT_EQ(child<QLineEdit>(form, "Edit_price_name")->text(), c.shown) << c.code;
        });
    }
}

TEST_F(PartyDisplayTest, CtrlDragOf100000ClientsGivesEveryLineWithoutTheGridReadingThem)
{
    constexpr int Clients = 100'000;
    {
        // The owner and database are destroyed at the end of this block, before the display opens
        // the same company.
        db::Owner owner;
        db::Database database(owner, company());
        database.open();
        db::Table cli(database, "cli");
        // One transaction covers all 100,000 inserts, committed at once at the end.
        db::Transaction transaction(database);
        char code[16];
        for (int n = 0; n < Clients; ++n) {
            // The zero-padded number keeps text order equal to numeric order; for example n = 42
            // gives "C000042", sorted between C000041 and C000043.
            std::snprintf(code, sizeof code, "C%06d", n);
            // Only code and name are given, so each of the other eight card fields comes out empty
            // in the drag.
            cli.insert({db::Value(std::string(code)), db::Value("Client")});
        }
        transaction.commit();
    }
    QString all;
    runDisplay(clients, [&](QWidget* form) {
        auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid1");
        auto* model = qobject_cast<db::DatasetModel*>(grid->model());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->rowCount(), Clients);
        // The list's current client moves twice: to the row pressed, then back to the first.
        int moves = 0;
        // Counts every dataChanged the list's data source sends while the drag runs.
        QObject::connect(grid->DataSource(), &db::DataSource::dataChanged, form, [&moves] { ++moves; });
        pressRow(grid, 3, Qt::ControlModifier);
        all = dragged(form);
        EXPECT_LE(moves, 4);
        // The model holds at most MaxCachedRows rows, so the 100,000 lines cannot have been read
        // through the grid.
        EXPECT_LE(model->cachedRows(), db::DatasetModel::MaxCachedRows);
        EXPECT_EQ(current(form, "DBGrid1", "Cli_code"), "C000000");
    });
    QStringList lines = all.split('\n');
    // The newline ending the last line leaves one empty item, removed here before the count.
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_EQ(lines.size(), Clients);
    // Code and name, then eight tabs for the eight empty fields: ten fields in all.
    EXPECT_EQ(lines.front(), "C000000\tClient" + QString(8, '\t'));
    EXPECT_EQ(lines.back(), "C099999\tClient" + QString(8, '\t'));
}

} // namespace
} // namespace tamdesk::arap::test

#include "DisplayFormTest.moc"
