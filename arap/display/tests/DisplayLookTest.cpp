// Both displays as a user sees them, every page in both languages and with the neutral wording:
// every caption whole, every button with its caption or its hint, the focus on the list at
// opening. With TAMDESK_SNAPSHOT_DIR set, each page is also saved there as a PNG image.
#include "LedgerFixture.h"

#include "settings/Settings.h"
#include "ui/DialogResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace tamdesk::arap::test {
namespace {

using tamdesk::test::child;

// The display's library code, its form's object name and its exit button's object name.
struct LookCase {
    const char* code;
    const char* form;
    const char* exit;
};
constexpr LookCase cases[] = {{"dw44", "Tdw44_frm", "Exit_btn"}, {"kv43", "Tkv43_Frm", "Button1"}};

class PartyDisplayLook : public gl::test::LedgerFixture {
protected:
    // Unlike DisplayFormTest, the skip check comes before breaksBooksOnPurpose.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        breaksBooksOnPurpose("lays out a payment alone, without the invoice it pays, for the displays to show");
        // Client C1 is on list 3, so its price list field shows "Export" rather than an empty box.
        setControl({{"Ctrl_pl_name3", "Export"}});
        insertRow(company(), "cli",
                  {{"Cli_code", "C1"}, {"Cli_name", "Client One"}, {"Cli_adr1", "1 Main St"}, {"Cli_city", "Ottawa"},
                   {"Cli_prov", "ON"}, {"Cli_du_days", 30}, {"Cli_price_list", 3}, {"Cli_tax_fed", true},
                   {"Cli_comments", "Pays on the first"}});
        layOutOpenRow("car", {{"Car_client", "C1"}, {"Car_invoice", "1001"}, {"Car_ref", "A"},
                              {"Car_date", db::Date(2026, 2, 5)}, {"Car_type", "2"},
                              {"Car_amount", gl::test::money("-1234.5")}});
        insertRow(company(), "sup", {{"Sup_code", "S1"}, {"Sup_name", "Supplier One"}, {"Sup_du_days", 30}});
        layOutOpenRow("cap", {{"Cap_supplier", "S1"}, {"Cap_invoice", "INV-1"}, {"Cap_ref", "A"},
                              {"Cap_date", db::Date(2026, 2, 5)}, {"Cap_type", "2"},
                              {"Cap_amount", gl::test::money("-1234.5")}});
    }

    // Writes `name`.png into the folder only when TAMDESK_SNAPSHOT_DIR is set; otherwise it does
    // nothing.
    static void snapshot(QWidget* window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(name + ".png"));
    }
};

// `what` names the page under test in each failure message.
void expectWholeCaptions(QWidget* form, const QString& what)
{
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        // The tab bar's and the grids' own buttons carry no caption.
        if (!button->isVisibleTo(form) || button->parent()->inherits("QTabBar")
            || button->parent()->inherits("QAbstractItemView"))
            continue;
        // A button passes with a caption that is not blank, or else with a tooltip as its hint.
        const bool captioned = !button->text().trimmed().isEmpty();
        EXPECT_TRUE(captioned || !button->toolTip().isEmpty()) << what.toStdString() << " " << button->objectName().toStdString();
    }
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->isVisible()
            && (qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget) || qobject_cast<QCheckBox*>(widget))) {
            // A visible label, push button or check box at least as wide as its size hint shows
            // its caption uncut.
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << what.toStdString() << " " << widget->objectName().toStdString();
        }
    }
    // A grid's columns are wide enough for their headings and for what their rows show.
    for (QTableView* grid : form->findChildren<QTableView*>()) {
        // Hidden grids and grids without a model are skipped.
        if (!grid->isVisible() || !grid->model())
            continue;
        for (int section = 0; section < grid->model()->columnCount(); ++section)
            if (!grid->isColumnHidden(section)) {
                for (int row = 0; row < grid->model()->rowCount(); ++row) {
                    const QString text = grid->model()->index(row, section).data().toString();
                    // The cell's text and the margins a cell keeps on either side.
                    EXPECT_GE(grid->columnWidth(section), grid->fontMetrics().horizontalAdvance(text) + 8)
                        << what.toStdString() << " " << grid->objectName().toStdString() << " " << text.toStdString();
                }
                // Each visible column must also be at least as wide as the size hint of its
                // heading.
                EXPECT_GE(grid->columnWidth(section), grid->horizontalHeader()->sectionSizeHint(section))
                    << what.toStdString() << " " << grid->objectName().toStdString() << " heading " << section;
            }
    }
    auto* tabs = child<QTabWidget>(form, "PageControl1")->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // Every tab needs a caption that is not blank and room for all of its text.
        EXPECT_FALSE(tabs->tabText(tab).trimmed().isEmpty()) << what.toStdString() << " tab " << tab;
        EXPECT_GE(tabs->tabRect(tab).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab))) << what.toStdString();
    }
}

// Two Intl values, two languages and two displays give eight runs, each visiting every page.
TEST_F(PartyDisplayLook, EveryPageInBothLanguagesWithAndWithoutTheNeutralWording)
{
    for (const char* intl : {"N", "Y"}) {
        settings::Store::instance().write("Settings", "Intl", intl);
        for (const int language : {10, 21062}) {
            link.Link_language = language;
            for (const LookCase& c : cases) {
                ui::ScriptedResponder responder;
                const int shown = runMaintenanceForm(c.code, c.form, [&](QWidget* form) {
                    // Checked before any page is changed, so it is the focus the display gives
                    // when it opens.
                    EXPECT_EQ(QApplication::focusWidget()->objectName(), "DBGrid1") << c.code;
                    auto* pages = child<QTabWidget>(form, "PageControl1");
                    for (int page = 0; page < pages->count(); ++page) {
                        pages->setCurrentIndex(page);
                        // Lets the newly chosen page lay itself out before its widgets are
                        // measured.
                        QApplication::processEvents();
                        // For example "Tdw44_frm_10_N_1" for the first page of the client display.
                        const QString name = QStringLiteral("%1_%2_%3_%4").arg(c.form).arg(language).arg(intl).arg(page + 1);
                        expectWholeCaptions(form, name);
                        snapshot(form, name);
                    }
                    // runMaintenanceForm is called directly here, so the form is closed inside the
                    // callback.
                    child<QPushButton>(form, c.exit)->click();
                });
                EXPECT_EQ(shown, 1) << c.code;
                EXPECT_TRUE(responder.requests().empty()) << c.code;
            }
        }
    }
}

} // namespace
} // namespace tamdesk::arap::test
