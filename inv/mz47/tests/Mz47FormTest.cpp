// The purge of orders and quotes driven through its loaded library: Delete pressed twice, a number
// typed with a blank before it, the other type chosen, invoices out of reach, the document shown
// with its client, and the captions in both languages with the international tax names.
#include "LedgerFixture.h"
#include "kit/ModuleForm.h"
#include "Typing.h"

#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace tamdesk::inv::test {
namespace {

using gl::test::money;
using tamdesk::test::child;
using tamdesk::test::RowValues;

// Fixture data: one client ABC and six headers over doc codes 1, 2 and 3, each with its own count
// of fadet lines, so deletion of headers and their lines can be checked.
class Mz47FormTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        // The one client every header names, so the client edits have a row to show.
        insertRow(company(), "cli", {{"Cli_code", "ABC"}, {"Cli_name", "Acme Ltd"}, {"Cli_city", "Ottawa"}});
        // Code 2 holds the orders shown by default (40 with two lines, 41 with none, 42 with one),
        // code 3 the single quote 40, and code 1 the invoices 40 and 50; the third value is the
        // number of fadet lines.
        for (const auto& [doc, number, lines] : {std::tuple{"1", "40", 1}, std::tuple{"1", "50", 1}, std::tuple{"2", "40", 2},
                                                 std::tuple{"2", "41", 0}, std::tuple{"2", "42", 1}, std::tuple{"3", "40", 1}}) {
            insertRow(company(), "fahdr",
                      {{"Fahdr_doc", doc}, {"Fahdr_invoice", number}, {"Fahdr_client", "ABC"},
                       {"Fahdr_date", db::Date(2025, 1, 10)}, {"Fahdr_shp_nom", "Acme"},
                       {"Fahdr_total", money("100.00")}, {"Fahdr_g_total", money("114.98")}});
            for (int line = 0; line < lines; ++line)
                insertRow(company(), "fadet", {{"Fadet_doc", doc}, {"Fadet_invoice", number}, {"Fadet_desc", "Widget"}});
        }
    }

    // Runs the module once; the hook fires when the form shows, activates it, runs act, and clicks
    // Exit if act left the form open so runModule returns. Returns how many times the hook ran.
    int run(const std::function<void(QWidget*)>& act)
    {
        ui::WindowShownHook hook("Tmz47_frm", [&](QWidget* form) {
            tamdesk::test::activate(form);
            act(form);
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
        runModule("mz47");
        return hook.timesRun();
    }
    // Type and number of every header, and of every line, in key order.
    std::vector<std::string> keys(const char* table, const char* prefix) const
    {
        std::vector<std::string> found;
        // Builds strings such as 2/42 from the doc and invoice columns named by prefix.
        for (const RowValues& row : this->table(table))
            found.push_back(row.at(std::string(prefix) + "doc").toText() + "/" + row.at(std::string(prefix) + "invoice").toText());
        return found;
    }
    static void click(QWidget* form, const char* name)
    {
        // Each click is followed by kit::test::settle before the next check.
        QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton);
        kit::test::settle();
    }
    static QString number(QWidget* form) { return child<QLineEdit>(form, "Order_no")->text(); }
    // The grid's headings of the columns shown, left to right.
    static QStringList headings(QWidget* form)
    {
        auto* grid = child<QTableView>(form, "DBGrid1");
        QHeaderView* header = grid->horizontalHeader();
        QStringList titles;
        // Walks visual positions and maps each to its logical column, skipping hidden sections, so
        // the list matches the screen.
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
                titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
        return titles;
    }
    static int rowsShown(QWidget* form) { return child<QTableView>(form, "DBGrid1")->model()->rowCount(); }
    static void snapshot(QWidget* form, const char* language)
    {
        // Saves a picture only when TAMDESK_SNAPSHOT_DIR is set, named after the form and
        // language, e.g. Tmz47_frm_fr.png.
        if (const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !folder.isEmpty())
            form->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(form->objectName(), language)));
    }
};

// After a deletion the list stands on the next order, whose number the edit then holds.
TEST_F(Mz47FormTest, DeletePressedTwiceDeletesTwoOrdersWithTheirLinesAndSaysNothing)
{
    // Nothing is scripted; the responder only records requests, which must stay empty.
    ui::ScriptedResponder responder;
    run([](QWidget* form) {
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(form, "DBGrid1"));
        // Orders 40, 41 and 42 are listed and the first is current on opening.
        EXPECT_EQ(number(form), "40");
        EXPECT_EQ(rowsShown(form), 3);
        click(form, "Delete_btn");
        // 2/40 is gone, so findNearest on its key lands on 2/41.
        EXPECT_EQ(number(form), "41");
        click(form, "Delete_btn");
        // 2/41, which had no lines, is gone and 2/42 is the one order left.
        EXPECT_EQ(number(form), "42");
        EXPECT_EQ(rowsShown(form), 1);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(form, "DBGrid1"));
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_TRUE(responder.requests().empty());
    // 2/40 lost its two lines and 2/41 had none, so each table keeps the same four keys.
    EXPECT_EQ(keys("fahdr", "Fahdr_"), (std::vector<std::string>{"1/40", "1/50", "2/42", "3/40"}));
    EXPECT_EQ(keys("fadet", "Fadet_"), (std::vector<std::string>{"1/40", "1/50", "2/42", "3/40"}));
}

// A number that no document of the chosen type carries as typed deletes nothing, silently: a blank
// before it, an invoice's number, a number of the other type.
TEST_F(Mz47FormTest, ANumberNotFoundAsTypedDeletesNothing)
{
    const auto headers = table("fahdr");
    const auto lines = table("fadet");
    ui::ScriptedResponder responder;
    run([](QWidget* form) {
        // " 40" differs from order 40 by its blank, and 50 exists only among the code 1 invoices,
        // so neither matches an order.
        for (const char* typed : {" 40", "50"}) {
            kit::test::typeInto(child<QLineEdit>(form, "Order_no"), typed);
            click(form, "Delete_btn");
            EXPECT_EQ(rowsShown(form), 3) << typed;
        }
    });
    EXPECT_TRUE(responder.requests().empty());
    // Whole tables compared, so any change to any header or line would show.
    EXPECT_EQ(table("fahdr"), headers);
    EXPECT_EQ(table("fadet"), lines);
}

TEST_F(Mz47FormTest, TheRadioGroupShowsTheOtherTypeAndItsFirstNumber)
{
    run([](QWidget* form) {
        // RadioGroup1_2 is Quote, whose code 3 has only header 40.
        click(form, "RadioGroup1_2");
        EXPECT_EQ(rowsShown(form), 1);
        EXPECT_EQ(number(form), "40");
        click(form, "Delete_btn");
        // Deleting the last quote leaves none, so the number edit is emptied.
        EXPECT_EQ(rowsShown(form), 0);
        EXPECT_EQ(number(form), "");
        click(form, "Delete_btn"); // nothing left to delete
        // Back to orders, which lost nothing.
        click(form, "RadioGroup1_1");
        EXPECT_EQ(rowsShown(form), 3);
        EXPECT_EQ(number(form), "40");
    });
    // Only the quote 3/40 is gone.
    EXPECT_EQ(keys("fahdr", "Fahdr_"), (std::vector<std::string>{"1/40", "1/50", "2/40", "2/41", "2/42"}));
}

TEST_F(Mz47FormTest, TheDocumentShownWithItsClientAndTheCaptionsInBothLanguages)
{
    link.Link_language = 21062;
    run([](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Épuration des commandes/soumissions");
        EXPECT_EQ(static_cast<kit::TModuleForm*>(form)->helpContext(), 507);
        EXPECT_EQ(child<QGroupBox>(form, "RadioGroup1")->title(), "Document à épurer");
        EXPECT_EQ(child<QRadioButton>(form, "RadioGroup1_1")->text(), "Commande");
        EXPECT_EQ(child<QRadioButton>(form, "RadioGroup1_2")->text(), "Soumission");
        EXPECT_EQ(child<QLabel>(form, "Label1")->text(), "Numéro à épurer");
        EXPECT_EQ(child<QPushButton>(form, "Delete_btn")->text(), "Épurer");
        EXPECT_EQ(child<QLabel>(form, "Label_Total")->text(), "Sous-total");
        EXPECT_EQ(child<QLabel>(form, "Label_Tax1")->text(), "TPS");
        EXPECT_EQ(child<QLabel>(form, "Label_Tax2")->text(), "TVP");
        EXPECT_EQ(headings(form), (QStringList{"Numéro", "Client", "Date", "Nom"}));
        EXPECT_EQ(child<QLineEdit>(form, "Cli_name")->text(), "Acme Ltd");
        EXPECT_EQ(child<QLineEdit>(form, "Cli_city")->text(), "Ottawa");
        // Two decimals from the display format set when the data module opens.
        EXPECT_EQ(child<QLineEdit>(form, "Total")->text(), "100.00");
        snapshot(form, "fr");
    });
    // With Intl set, activateModule replaces both tax captions.
    settings::write(settings::keys::Intl, "Y");
    link.Link_language = 10;
    run([](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Purge orders/quotes");
        EXPECT_EQ(child<QRadioButton>(form, "RadioGroup1_1")->text(), "Order");
        EXPECT_EQ(child<QLabel>(form, "Label1")->text(), "Number to delete");
        EXPECT_EQ(child<QLabel>(form, "Label_Tax1")->text(), "Tax 1");
        EXPECT_EQ(child<QLabel>(form, "Label_Tax2")->text(), "Tax 2");
        EXPECT_EQ(child<QLabel>(form, "Label_G_total")->text(), "Total");
        EXPECT_EQ(headings(form), (QStringList{"Number", "Client", "Date", "Name"}));
        snapshot(form, "en");
    });
    link.Link_language = 21062;
    // Intl is still set, so the French tax caption is Taxe 1 instead of TPS.
    run([](QWidget* form) { EXPECT_EQ(child<QLabel>(form, "Label_Tax1")->text(), "Taxe 1"); });
}

} // namespace
} // namespace tamdesk::inv::test
