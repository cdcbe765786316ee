// The cheque editor driven through the loaded module, in a folder and on the server: its captions
// in both languages, a line deleted from a listed cheque and the cheque saved from the General
// page, and a cheque to a payee typed line by line that stops once on its distribution.
#include "LedgerFixture.h"

#include "cheques/ChequeList.h"
#include "cheques/ChequeTables.h"

#include "kit/core/LockWait.h"
#include "Typing.h"

#include "kit/TTamborelDBGrid.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DataSource.h"
#include "db/Owner.h"
#include "ui/DialogResponder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tamdesk::ap::test {
namespace {

using namespace tamdesk::test;
using gl::test::money;

class Kv49FormTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        breaksBooksOnPurpose("lays out the rows the list of cheques to be issued reads; posts nothing");
        if (IsSkipped())
            return;
        insertRow(company(), "sup", {{"Sup_code", "NORTH"}, {"Sup_name", "North Supply"}, {"Sup_pmt_discount", 2.0}});
        insertRow(company(), "cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "A1"}, {"Cap_ref", "1"}, {"Cap_date", db::Date(2026, 3, 1)},
                   {"Cap_type", "1"}, {"Cap_du_date", db::Date(2026, 3, 20)}, {"Cap_amount", money("100.00")}});
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        cheques::createChequeTablesIfMissing(books);
        kitcore::ScriptedLockWait wait;
        cheques::buildChequeList(books, {db::Date(2026, 3, 10), db::Date(2026, 3, 31), "", "", 10}, wait);
    }

    void snapshot(QWidget* form, const QString& name)
    {
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty())
            form->grab().save(QDir(snapshots).filePath(name));
    }
};

TEST_F(Kv49FormTest, ShowsTheListedChequeInBothLanguages)
{
    const std::pair<int, const char*> cases[] = {{10, "Edit cheque entries"}, {21062, "Modification des chèques à émettre"}};
    for (const auto& [language, caption] : cases) {
        link.Link_language = language;
        runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8(caption));
            EXPECT_EQ(child<QLineEdit>(form, "Apchqh_fou")->text(), "NORTH");
            EXPECT_EQ(child<QLabel>(form, "Apchqh_desc")->text(), " Ninety Eight Dollars");
            EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(form, "DBNavigator1")->focusWidget()
                                                       ? child<QWidget>(form, "DBNavigator1")->focusWidget()
                                                       : child<QWidget>(form, "DBNavigator1"));
            snapshot(form, QStringLiteral("Tkv49_frm_%1.png").arg(language));
            child<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
            EXPECT_EQ(child<QLineEdit>(form, "Apchqh_dist2")->text(), "-98.00");
            snapshot(form, QStringLiteral("Tkv49_frm_distribution_%1.png").arg(language));
        });
    }
}

TEST_F(Kv49FormTest, DeletingTheLineAndSavingRecomputesTheDistribution)
{
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        navigate(child<QWidget>(form, "DBNavigator2"), "nbDelete");
        EXPECT_EQ(child<QLabel>(form, "Apchqh_desc")->text(), "");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
    });
    const auto headers = table("apchqh");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].at("Apchqh_Montant").toMoney(), money("0.00"));
    for (const char* field : {"Apchqh_dist1", "Apchqh_dist2", "Apchqh_dist3"})
        EXPECT_EQ(headers[0].at(field).toMoney(), money("0.00")) << field;
    EXPECT_TRUE(table("apchqd").empty());
}

// Answers the picker once it shows: Enter on its first invoice, then Close when it is still open.
void answerPicker()
{
    QTimer::singleShot(0, [] {
        QWidget* picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), "Tkv49_frm2");
        QTest::keyClick(picker->findChild<QWidget*>("DBGrid1"), Qt::Key_Return);
        if (picker->isVisible())
            picker->findChild<QPushButton*>("Close_btn")->click();
    });
}

TEST_F(Kv49FormTest, ThePickerAddsAnInvoiceOnceAndTheSaveFollowsIt)
{
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        answerPicker();
        child<QPushButton>(form, "InvoiceButton")->click();
        ASSERT_EQ(responder.requests().size(), 1u) << "A1 is already on the cheque";
        EXPECT_EQ(responder.requests()[0].text, "This invoice has already been included.");
        navigate(child<QWidget>(form, "DBNavigator2"), "nbDelete");
        answerPicker();
        child<QPushButton>(form, "InvoiceButton")->click();
        EXPECT_EQ(child<QLineEdit>(form, "Apchqh_Montant")->text(), "100.00");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
    });
    EXPECT_EQ(responder.requests().size(), 1u);
    const auto headers = table("apchqh");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].at("Apchqh_Montant").toMoney(), money("100.00"));
    EXPECT_EQ(headers[0].at("Apchqh_dist1").toMoney(), money("100.00"));
    EXPECT_EQ(headers[0].at("Apchqh_dist2").toMoney(), money("-100.00"));
    EXPECT_EQ(headers[0].at("Apchqh_dist3").toMoney(), money("0.00"));
    const auto lines = table("apchqd");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("Apchqd_invoice").toText(), "A1");
    EXPECT_EQ(lines[0].at("Apchqd_du_date").toDate(), db::Date(2026, 3, 20));
}

// The picker's rows carry each invoice's reference and memo, from its first row in the index order
// (the purchase before its payment), with its summed amount.
TEST_F(Kv49FormTest, ThePickerCopiesTheReferenceAndMemoOfEachInvoice)
{
    insertRow(company(), "cap",
              {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "B2"}, {"Cap_ref", "INV-B2"}, {"Cap_date", db::Date(2026, 3, 2)},
               {"Cap_type", "1"}, {"Cap_du_date", db::Date(2026, 4, 1)}, {"Cap_amount", money("40.00")},
               {"Cap_memo", "Second order"}});
    insertRow(company(), "cap",
              {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "B2"}, {"Cap_ref", "PMT"}, {"Cap_date", db::Date(2026, 3, 5)},
               {"Cap_type", "2"}, {"Cap_amount", money("-15.00")}, {"Cap_memo", "Part paid"}});
    ui::ScriptedResponder responder;
    // The picker's table is private to the module: it is read through the picker's own grid.
    std::map<std::string, std::tuple<std::string, std::string, db::Money>> byInvoice;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        QTimer::singleShot(0, [&] {
            QWidget* picker = QApplication::activeModalWidget();
            ASSERT_NE(picker, nullptr);
            db::Dataset& offered = *picker->findChild<kit::TTamborelDBGrid*>("DBGrid1")->DataSource()->dataset();
            for (offered.first(); !offered.eof(); offered.next())
                byInvoice[offered.field("Car_invoice").asText()] = {offered.field("Car_ref").asText(),
                                                                    offered.field("Car_memo").asText(),
                                                                    offered.field("Car_amount").asMoney()};
            picker->findChild<QPushButton*>("Close_btn")->click();
        });
        child<QPushButton>(form, "InvoiceButton")->click();
        navigate(child<QWidget>(form, "DBNavigator1"), "nbCancel");
    });
    ASSERT_EQ(byInvoice.size(), 2u);
    EXPECT_EQ(byInvoice["A1"], std::make_tuple(std::string("1"), std::string(), money("100.00")));
    EXPECT_EQ(byInvoice["B2"], std::make_tuple(std::string("INV-B2"), std::string("Second order"), money("25.00")));
}

TEST_F(Kv49FormTest, APayeeChequeStopsOnceOnItsDistribution)
{
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbInsert");
        type(form, "Apchqh_nom", "Hydro Ottawa");
        navigate(child<QWidget>(form, "DBNavigator2"), "nbInsert");
        type(form, "Apchqd_invoice", "R1");
        type(form, "Apchqd_montant", "75");
        navigate(child<QWidget>(form, "DBNavigator2"), "nbPost");
        EXPECT_EQ(child<QLineEdit>(form, "Apchqh_Montant")->text(), "75.00");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
        auto* pages = child<QTabWidget>(form, "PageControl1");
        EXPECT_EQ(pages->currentIndex(), 1) << "stopped on the distribution";
        EXPECT_EQ(child<QLineEdit>(form, "Apchqh_dist4")->text(), "75.00");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
        EXPECT_EQ(pages->currentIndex(), 0);
    });
    const auto headers = table("apchqh");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[1].at("Apchqh_seq").toInt(), 2);
    EXPECT_EQ(headers[1].at("Apchqh_nom").toText(), "Hydro Ottawa");
    EXPECT_EQ(headers[1].at("Apchqh_Montant").toMoney(), money("75.00"));
    EXPECT_EQ(headers[1].at("Apchqh_dist2").toMoney(), money("-75.00"));
    EXPECT_EQ(headers[1].at("Apchqh_desc").toText(), " Seventy Five Dollars");
    const auto lines = table("apchqd");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("Apchqd_invoice").toText(), "R1");
    EXPECT_EQ(lines[1].at("Apchqd_inc").toInt(), 1);
    EXPECT_TRUE(responder.requests().empty()) << responder.requests()[0].text.toStdString();
}

} // namespace
} // namespace tamdesk::ap::test

namespace tamdesk::ap::test {
namespace {

// A save refused by a check leaves the saved lines as they were and the cheque open, with the
// focus on the row to correct: an amount on a row without account is an account the chart lacks.
TEST_F(Kv49FormTest, AnAmountWithoutAccountIsRefusedAndNothingIsWritten)
{
    const auto before = table("apchqd");
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        child<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
        type(form, "Apchqh_accnt4", "0");
        type(form, "Apchqh_dist4", "5");
        type(form, "Apchqh_dist5", "-5");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
        EXPECT_TRUE(child<QWidget>(form, "DBNavigator1")->findChild<QWidget*>("nbPost")->isEnabled())
            << "the cheque stays open";
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Apchqh_accnt4");
    });
    ASSERT_FALSE(responder.requests().empty());
    EXPECT_EQ(responder.requests()[0].text, "The account entered does not exist.");
    EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Information);
    EXPECT_EQ(table("apchqd"), before);
    EXPECT_EQ(table("apchqh")[0].at("Apchqh_dist4").toMoney(), money("0.00"));
}

// A listed line typed along its edits under the grid as a person types it: each edit reached by Tab
// takes what is typed in place of what it held, and the cheque saves what was typed.
TEST_F(Kv49FormTest, EachFieldOfALineReachedByTabTakesWhatIsTypedInPlaceOfWhatItHeld)
{
    const struct {
        const char* field;
        const char* typed;
        const char* stored;
    } cells[] = {{"Apchqd_invoice", "A1", "A1"},
                 {"Apchqd_date", "05032026", "2026-03-05"},
                 {"Apchqd_du_date", "25032026", "2026-03-25"},
                 {"Apchqd_montant", "90", "90.0000"},
                 {"Apchqd_esc", "1.5", "1.5000"}};
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        navigate(child<QWidget>(form, "DBNavigator2"), "nbEdit");
        kit::test::typeInto(child<QWidget>(form, cells[0].field), cells[0].typed);
        for (const auto& cell : cells) {
            if (&cell != &cells[0]) {
                EXPECT_EQ(QApplication::focusWidget()->objectName(), cell.field);
                kit::test::typeKeys(cell.typed);
            }
            kit::test::pressKey(Qt::Key_Tab);
        }
        navigate(child<QWidget>(form, "DBNavigator2"), "nbPost");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    const auto lines = table("apchqd");
    ASSERT_EQ(lines.size(), 1u);
    for (const auto& cell : cells) {
        const db::Value& value = lines[0].at(cell.field);
        EXPECT_EQ(value.kind() == db::Value::Kind::Money ? value.toMoney().toString() : value.toText(), cell.stored)
            << cell.field;
    }
}

// Leaving the invoice of a new line: an invoice the supplier does not have drops the line, one
// already on the cheque is emptied, one of the supplier's takes its dates.
TEST_F(Kv49FormTest, ALetterInAPaymentIsRefusedOnceAndTheFocusComesBack)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        navigate(child<QWidget>(form, "DBNavigator2"), "nbEdit");
        auto* amount = child<QWidget>(form, "Apchqd_montant");
        kit::test::typeInto(amount, "5x");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), amount);
        EXPECT_TRUE(form->isVisible()) << "the module stays open";
        navigate(child<QWidget>(form, "DBNavigator2"), "nbCancel");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbCancel");
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_TRUE(responder.requests()[0].text.contains("5x")) << responder.requests()[0].text.toStdString();
}

TEST_F(Kv49FormTest, TheInvoiceOfANewLineIsCheckedWhenItIsLeft)
{
    insertRow(company(), "cap", {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "B2"}, {"Cap_ref", "2"},
                                 {"Cap_date", db::Date(2026, 3, 2)}, {"Cap_type", "1"},
                                 {"Cap_du_date", db::Date(2026, 4, 2)}, {"Cap_amount", money("40.00")}});
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        auto* lines = child<QWidget>(form, "DBNavigator2");
        const auto enterInvoice = [&](const char* invoice) {
            navigate(lines, "nbInsert");
            type(form, "Apchqd_invoice", invoice);
            child<QWidget>(form, "Apchqd_montant")->setFocus();
            QApplication::processEvents();
        };
        enterInvoice("ZZ");
        EXPECT_EQ(child<QAbstractItemView>(form, "DBGrid1")->model()->rowCount(), 1) << "the line is dropped";
        enterInvoice("B2");
        EXPECT_EQ(child<QLineEdit>(form, "Apchqd_date")->text(), "02/03/2026");
        EXPECT_EQ(child<QLineEdit>(form, "Apchqd_du_date")->text(), "02/04/2026");
        navigate(lines, "nbPost");
        enterInvoice("A1");
        EXPECT_EQ(child<QLineEdit>(form, "Apchqd_invoice")->text(), "");
    });
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[0].text, "This invoice does not exist.");
    EXPECT_EQ(responder.requests()[1].text, "This invoice has already been included.");
}

} // namespace
} // namespace tamdesk::ap::test
