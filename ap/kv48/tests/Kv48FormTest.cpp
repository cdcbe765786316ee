// The list of cheques to be issued driven through the loaded module: its captions in both
// languages with the focus on the new-list box, the warning over an existing list, and a date box
// that holds no date, which stops the run before any list is built.
#include "LedgerFixture.h"

#include "cheques/ChequeRecords.h"
#include "cheques/ChequeTables.h"

#include "Typing.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tamdesk::ap::test {
namespace {

using namespace tamdesk::test;

// Runs the real kv48 module against the fixture's company and checks its dialogs through a
// scripted responder.
class Kv48FormTest : public gl::test::LedgerFixture {
protected:
    // Saves a picture of the widget only when TAMDESK_SNAPSHOT_DIR is set.
    void snapshot(QWidget* form, const QString& name)
    {
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty())
            form->grab().save(QDir(snapshots).filePath(name));
    }

    // Opens its own connection to the company and stores a single cheque header, sequence 1 for
    // NORTH. That makes the highest sequence non-zero, which is what triggers the new-list
    // warning. The connection closes when the method returns, before the form runs.
    void listOneCheque()
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        cheques::createChequeTablesIfMissing(books);
        cheques::ChequeHeader header;
        header.seq = 1;
        header.supplier = "NORTH";
        db::Table(books, "apchqh").insert(cheques::headerValues(header));
    }
};

struct LanguageCase {
    int language;
    const char* caption;
    const char* newList;
    const char* date;
};

TEST_F(Kv48FormTest, ShowsItsCaptionsWithTheFocusOnTheNewListBox)
{
    // Each case pairs a link language with the captions expected for it.
    const LanguageCase cases[] = {
        {10, "List of cheques to be issued", "Do you wish to create a new list", "Cheque printing date"},
        {21062, "Liste des chèques à émettre", "Voulez-vous créer une nouvelle liste", "Date d'impression des chèques"}};
    for (const LanguageCase& c : cases) {
        link.Link_language = c.language;
        runMaintenanceForm("kv48", "Tkv48_frm", [&](QWidget* form) {
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(QApplication::focusWidget(), child<QCheckBox>(form, "Create_New_List"));
            EXPECT_EQ(child<QCheckBox>(form, "Create_New_List")->text(), QString::fromUtf8(c.newList));
            EXPECT_EQ(child<QLabel>(form, "Label_next_report_date")->text(), QString::fromUtf8(c.date));
            // The English supplier label keeps the trailing spaces given in the form's caption.
            EXPECT_EQ(child<QLabel>(form, "Label_Tosupplier")->text(),
                      c.language == 10 ? QStringLiteral("To supplier   ") : QStringLiteral("À fournisseur"));
            snapshot(form, QStringLiteral("Tkv48_frm_%1.png").arg(c.language));
        });
    }
}

TEST_F(Kv48FormTest, CheckingTheNewListBoxOverAListWarnsOnce)
{
    listOneCheque();
    ui::ScriptedResponder responder;
    // click() emits clicked, which is the signal the warning hangs on.
    runMaintenanceForm("kv48", "Tkv48_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "Create_New_List")->click();
        EXPECT_TRUE(child<QCheckBox>(form, "Create_New_List")->isChecked());
    });
    // Exactly one request is expected: the information dialog.
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Information);
    EXPECT_EQ(responder.requests()[0].text, "You have chosen to create a new list.  Please be aware that there are "
                                            "already records in the cheque file.");
}

TEST_F(Kv48FormTest, ADateBoxWithoutADateStopsTheRunAndTakesTheFocusBack)
{
    listOneCheque();
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv48", "Tkv48_frm", [&](QWidget* form) {
        // setChecked emits no clicked, so no new-list warning appears and the only message is the
        // date refusal.
        child<QCheckBox>(form, "Create_New_List")->setChecked(true);
        // The text fits the mask but holds no real day or month.
        typeInto(child<QLineEdit>(form, "Due_before"), "99/99/2026");
        // Button2 starts the run. The refused date aborts it, so the form stays visible.
        child<QPushButton>(form, "Button2")->click();
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "Due_before"));
        EXPECT_TRUE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_TRUE(responder.requests()[0].text.contains("date")) << responder.requests()[0].text.toStdString();
    // A single header row remains, so the list was not rebuilt.
    EXPECT_EQ(table("apchqh").size(), 1u) << "the list stands as it was";
}

// Each date box is checked as it is left, by Tab or by a click on a button: one message, the focus
// back in the box, and nothing run.
TEST_F(Kv48FormTest, ADateBoxIsCheckedWhenItIsLeft)
{
    listOneCheque();
    // Four runs are made: each date box, left once by Tab and once by a click on Button2.
    for (const char* box : {"next_report_date", "Due_before"}) {
        for (const bool byTab : {true, false}) {
            ui::ScriptedResponder responder;
            int previews = 0;
            runMaintenanceForm("kv48", "Tkv48_frm", [&](QWidget* form) {
                // The hook counts any preview window; none should appear in these runs.
                ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
                    ++previews;
                    window->close();
                });
                child<QCheckBox>(form, "Create_New_List")->setChecked(true);
                // 31 February does not exist, so the box refuses the date.
                kit::test::typeInto(child<QLineEdit>(form, box), "31/02/2026");
                if (byTab)
                    kit::test::pressKey(Qt::Key_Tab);
                else
                    QTest::mouseClick(child<QPushButton>(form, "Button2"), Qt::LeftButton);
                // Lets queued events run before the focus is checked.
                kit::test::settle();
                EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, box)) << box << byTab;
            });
            EXPECT_EQ(previews, 0) << box << byTab;
            ASSERT_EQ(responder.requests().size(), 1u) << box << byTab;
            EXPECT_TRUE(responder.requests()[0].text.contains("date")) << responder.requests()[0].text.toStdString();
        }
    }
    EXPECT_EQ(table("apchqh").size(), 1u) << "the list stands as it was";
}

// The preview is titled as the report is, in the user's language.
TEST_F(Kv48FormTest, ThePreviewIsTitledInTheUsersLanguage)
{
    listOneCheque();
    // The preview's title follows the link language.
    const std::pair<int, const char*> cases[] = {{10, "Cheque edit report"}, {21062, "Liste des chèques à émettre"}};
    for (const auto& [language, title] : cases) {
        link.Link_language = language;
        ui::ScriptedResponder responder;
        QString shown;
        runMaintenanceForm("kv48", "Tkv48_frm", [&](QWidget* form) {
            // The hook records the title and closes the window so that the run can return.
            ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
                shown = window->windowTitle();
                window->close();
            });
            child<QPushButton>(form, "Button2")->click();
        });
        EXPECT_EQ(shown, QString::fromUtf8(title)) << language;
    }
}

// Preview with the new-list box checked builds the list of the suppliers in range, then shows it.
TEST_F(Kv48FormTest, PreviewBuildsTheNewListOfTheSuppliersInRange)
{
    // EAST and NORTH each get one open invoice of 25.00, due 5 February.
    for (const char* code : {"EAST", "NORTH"}) {
        insertRow(company(), "sup", {{"Sup_code", code}, {"Sup_name", "Supplier"}});
        layOutOpenRow("cap", {{"Cap_supplier", code}, {"Cap_invoice", "I1"}, {"Cap_ref", "1"},
                                     {"Cap_date", db::Date(2026, 1, 5)}, {"Cap_type", "1"},
                                     {"Cap_du_date", db::Date(2026, 2, 5)}, {"Cap_amount", gl::test::money("25.00")}});
    }
    ui::ScriptedResponder responder;
    int previews = 0;
    runMaintenanceForm("kv48", "Tkv48_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "Create_New_List")->click();
        // A From supplier of "N" leaves EAST out, so only NORTH gets a cheque.
        typeInto(child<QLineEdit>(form, "FromSupplier"), "N");
        ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
            ++previews;
            snapshot(window, QStringLiteral("Tkv48_preview.png"));
            window->close();
        });
        child<QPushButton>(form, "Button2")->click();
    });
    EXPECT_EQ(previews, 1);
    // No dialog is expected, since the list was empty when the box was clicked.
    EXPECT_TRUE(responder.requests().empty()) << responder.requests()[0].text.toStdString();
    const auto cheques = table("apchqh");
    ASSERT_EQ(cheques.size(), 1u);
    EXPECT_EQ(cheques[0].at("Apchqh_fou").toText(), "NORTH");
    // The cheque amount is NORTH's single invoice of 25.00.
    EXPECT_EQ(cheques[0].at("Apchqh_Montant").toMoney(), gl::test::money("25.00"));
}

} // namespace
} // namespace tamdesk::ap::test
