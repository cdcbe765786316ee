// The cheque editor driven through the loaded module, in a folder and on the server: its captions
// in both languages, a line deleted from a listed cheque and the cheque saved from the General
// page, and a cheque to a payee typed line by line that stops once on its distribution.
#include "LedgerFixture.h"

#include "cheques/ChequeList.h"
#include "cheques/ChequeRunStart.h"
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
#include <QTabBar>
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

    // A new cheque, its supplier's code typed where Insert puts the focus and left by Tab.
    void startChequeTo(QWidget* form, const char* supplier)
    {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbInsert");
        ASSERT_EQ(QApplication::focusWidget()->objectName(), "Apchqh_fou");
        kit::test::typeKeys(supplier);
        kit::test::pressKey(Qt::Key_Tab);
    }

    // NORTH's second open invoice, B2, of `amount`.
    void northOwesB2(const char* amount)
    {
        insertRow(company(), "cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "B2"}, {"Cap_ref", "2"}, {"Cap_date", db::Date(2026, 3, 2)},
                   {"Cap_type", "1"}, {"Cap_du_date", db::Date(2026, 4, 2)}, {"Cap_amount", money(amount)}});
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
        EXPECT_EQ(child<QLabel>(form, "Apchqh_desc")->text(), "Non Negociable");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
    });
    const auto headers = table("apchqh");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].at("Apchqh_Montant").toMoney(), money("0.00"));
    EXPECT_EQ(headers[0].at("Apchqh_desc").toText(), "Non Negociable") << "printed as the list's cheque of 0";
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

// Answers the picker once it shows: Enter on its invoice of `row`, then Close when it is still open.
void pickInvoiceAt(int row)
{
    QTimer::singleShot(0, [row] {
        QWidget* picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        auto* offered = picker->findChild<kit::TTamborelDBGrid*>("DBGrid1");
        for (int section = 0; section < offered->model()->columnCount(); ++section)
            if (offered->fieldName(section) == "Car_invoice")
                offered->setCurrentIndex(offered->model()->index(row, section));
        QTest::keyClick(offered, Qt::Key_Return);
        if (picker->isVisible())
            picker->findChild<QPushButton*>("Close_btn")->click();
    });
}

kit::TTamborelDBGrid* linesGrid(QWidget* form)
{
    return child<kit::TTamborelDBGrid>(form, "DBGrid1");
}

// The cell of `field` on line `row` of the grid.
QModelIndex lineCell(QWidget* form, int row, const char* field)
{
    kit::TTamborelDBGrid* grid = linesGrid(form);
    for (int section = 0; section < grid->model()->columnCount(); ++section)
        if (grid->fieldName(section) == field)
            return grid->model()->index(row, section);
    ADD_FAILURE() << field;
    return {};
}

// A click into the cell of `field` on line `row`.
void clickLineCell(QWidget* form, int row, const char* field)
{
    kit::TTamborelDBGrid* grid = linesGrid(form);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(lineCell(form, row, field)).center());
    kit::test::settle();
}

// A click on the ellipsis of the current line's invoice (a new line first when there is none), the
// picker answered as `answer` says.
void clickInvoiceEllipsis(QWidget* form, const std::function<void()>& answer)
{
    kit::TTamborelDBGrid* grid = linesGrid(form);
    if (grid->model()->rowCount() == 0)
        navigate(child<QWidget>(form, "DBNavigator2"), "nbInsert");
    const QModelIndex invoice = lineCell(form, std::max(grid->currentIndex().row(), 0), "Apchqd_invoice");
    grid->setCurrentIndex(invoice);
    kit::test::settle();
    answer();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->editButtonRect(invoice).center());
}

TEST_F(Kv49FormTest, ThePickerAddsAnInvoiceOnceAndTheSaveFollowsIt)
{
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        clickInvoiceEllipsis(form, answerPicker);
        ASSERT_EQ(responder.requests().size(), 1u) << "A1 is already on the cheque";
        EXPECT_EQ(responder.requests()[0].text, "This invoice has already been included.");
        navigate(child<QWidget>(form, "DBNavigator2"), "nbDelete");
        clickInvoiceEllipsis(form, answerPicker);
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
        // F2 on the invoice opens the picker as its ellipsis does.
        kit::TTamborelDBGrid* grid = linesGrid(form);
        grid->setFocus();
        grid->setCurrentIndex(lineCell(form, 0, "Apchqd_invoice"));
        kit::test::pressKey(Qt::Key_F2);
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
        EXPECT_EQ(QApplication::focusWidget(), linesGrid(form));
        EXPECT_EQ(linesGrid(form)->currentIndex(), lineCell(form, 0, "Apchqd_invoice"));
        kit::test::typeKeys("R1");
        for (int tab = 0; tab < 3; ++tab)
            kit::test::pressKey(Qt::Key_Tab);
        kit::test::typeKeys("75");
        kit::test::pressKey(Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(form, "Apchqh_Montant")->text(), "75.00");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
        auto* pages = child<QTabWidget>(form, "PageControl1");
        EXPECT_EQ(pages->currentIndex(), 1) << "stopped on the distribution";
        EXPECT_EQ(child<QLineEdit>(form, "Apchqh_dist4")->text(), "75.00");
        EXPECT_FALSE(child<QLineEdit>(form, "Apchqh_dist1")->isEnabled()) << "a payee is no supplier to debit";
        EXPECT_TRUE(child<QLineEdit>(form, "Apchqh_dist2")->isEnabled());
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

// A listed line typed in the grid's cells as a person types it: each cell reached by Tab takes what
// is typed in place of what it held, Payment is passed over to a new line, and the cheque saves what
// was typed.
TEST_F(Kv49FormTest, EachCellOfALineReachedByTabTakesWhatIsTypedInPlaceOfWhatItHeld)
{
    const struct {
        const char* field;
        const char* typed;
        const char* stored;
    } cells[] = {{"Apchqd_invoice", "A1", "A1"},
                 {"Apchqd_date", "05/03/2026", "2026-03-05"},
                 {"Apchqd_du_date", "25/03/2026", "2026-03-25"},
                 {"Apchqd_montant", "90", "90.0000"},
                 {"Apchqd_esc", "1.5", "1.5000"}};
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        kit::TTamborelDBGrid* grid = linesGrid(form);
        const QModelIndex first = lineCell(form, 0, cells[0].field);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        kit::test::settle();
        for (const auto& cell : cells) {
            EXPECT_EQ(grid->currentIndex(), lineCell(form, 0, cell.field));
            kit::test::typeKeys(cell.typed);
            kit::test::pressKey(Qt::Key_Tab);
        }
        EXPECT_EQ(grid->currentIndex(), lineCell(form, 1, "Apchqd_invoice")) << "past Payment, on a new line";
        EXPECT_EQ(lineCell(form, 0, "Apchqd_payment").data().toString(), "88.50");
        EXPECT_FALSE(lineCell(form, 0, "Apchqd_payment").flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(child<QLineEdit>(form, "Apchqh_Montant")->isEnabled()) << "the cheque amount is not typed";
        snapshot(form, "Tkv49_frm_lines.png");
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
    EXPECT_EQ(lines[0].at("Apchqd_payment").toMoney(), money("88.50"));
}

// An advance to a supplier without invoices, typed at the screen: the payables and bank amounts of
// the distribution are reached by a click, by Shift+Tab and by Tab, each takes what is typed, and
// the cheque saves them against the payables and bank accounts.
TEST_F(Kv49FormTest, AnAdvanceIsTypedInThePayablesAndBankAmounts)
{
    insertRow(company(), "sup", {{"Sup_code", "SOUTH"}, {"Sup_name", "South Paper"}});
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        startChequeTo(form, "SOUTH");
        auto* pages = child<QTabWidget>(form, "PageControl1");
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        kit::test::settle();
        ASSERT_EQ(pages->currentIndex(), 1);
        auto* payables = child<QLineEdit>(form, "Apchqh_dist1");
        auto* bank = child<QLineEdit>(form, "Apchqh_dist2");
        EXPECT_TRUE(payables->isEnabled() && !payables->isReadOnly());
        EXPECT_TRUE(bank->isEnabled() && !bank->isReadOnly());
        QTest::mouseClick(bank, Qt::LeftButton);
        kit::test::settle();
        ASSERT_EQ(QApplication::focusWidget(), bank) << "a click reaches the bank amount";
        kit::test::typeKeys("-500");
        kit::test::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), payables) << "Shift+Tab reaches the payables amount";
        kit::test::typeKeys("500");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), bank) << "Tab reaches the bank amount";
        EXPECT_EQ(payables->text(), "500.00");
        EXPECT_EQ(bank->text(), "-500.00");
        snapshot(form, "Tkv49_frm_advance.png");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    const auto headers = table("apchqh");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[1].at("Apchqh_fou").toText(), "SOUTH");
    EXPECT_EQ(headers[1].at("Apchqh_accnt1").toInt(), 2100);
    EXPECT_EQ(headers[1].at("Apchqh_dist1").toMoney(), money("500.00"));
    EXPECT_EQ(headers[1].at("Apchqh_accnt2").toInt(), 1010);
    EXPECT_EQ(headers[1].at("Apchqh_dist2").toMoney(), money("-500.00"));
    EXPECT_EQ(headers[1].at("Apchqh_Montant").toMoney(), money("500.00")) << "the cheque pays what its bank line pays";
}

// The invoice of a new line typed in its cell: one the supplier does not have, or one already on the
// cheque, is refused in the cell with its text selected; one of the supplier's takes its dates.
TEST_F(Kv49FormTest, ALetterInAPaymentIsRefusedOnceAndTheFocusComesBack)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        kit::TTamborelDBGrid* grid = linesGrid(form);
        grid->setFocus();
        grid->setCurrentIndex(lineCell(form, 0, "Apchqd_montant"));
        kit::test::typeKeys("5x");
        kit::test::pressKey(Qt::Key_Tab);
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(cell, nullptr) << "the refused cell keeps the focus";
        EXPECT_TRUE(grid->isAncestorOf(cell));
        EXPECT_EQ(cell->selectedText(), "5x");
        EXPECT_TRUE(form->isVisible()) << "the module stays open";
        kit::test::pressKey(Qt::Key_Escape);
        navigate(child<QWidget>(form, "DBNavigator1"), "nbCancel");
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_TRUE(responder.requests()[0].text.contains("5x")) << responder.requests()[0].text.toStdString();
}

TEST_F(Kv49FormTest, TheInvoiceOfANewLineIsCheckedWhenItIsLeft)
{
    northOwesB2("40.00");
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        auto* lines = child<QWidget>(form, "DBNavigator2");
        const auto refusedCell = [] {
            auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return cell ? cell->selectedText() : QString();
        };
        navigate(lines, "nbInsert");
        kit::test::typeKeys("ZZ");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(refusedCell(), "ZZ") << "the refused invoice stays selected in its cell";
        kit::test::typeKeys("B2");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(linesGrid(form)->model()->rowCount(), 2);
        EXPECT_EQ(lineCell(form, 1, "Apchqd_invoice").data().toString(), "B2");
        EXPECT_EQ(lineCell(form, 1, "Apchqd_date").data().toString(), "02/03/2026");
        EXPECT_EQ(lineCell(form, 1, "Apchqd_du_date").data().toString(), "02/04/2026");
        navigate(lines, "nbInsert");
        kit::test::typeKeys("A1");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(refusedCell(), "A1");
        EXPECT_EQ(linesGrid(form)->currentIndex(), lineCell(form, 2, "Apchqd_invoice")) << "on the new line";
        kit::test::pressKey(Qt::Key_Escape);
        navigate(child<QWidget>(form, "DBNavigator1"), "nbCancel");
    });
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[0].text, "This invoice does not exist.");
    EXPECT_EQ(responder.requests()[1].text, "This invoice has already been included.");
}

// Inside the lines grid Enter goes to the next cell as Tab does, and off the last line's last cell
// to a new line; Up and Down go from line to line (a new line left untouched goes): what is typed
// after them goes into the lines, never into the payee's name or address.
TEST_F(Kv49FormTest, EnterUpAndDownStayInsideTheLinesGrid)
{
    northOwesB2("40.00");
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        kit::TTamborelDBGrid* grid = linesGrid(form);
        const auto expectCell = [&](int row, const char* field) {
            EXPECT_EQ(grid->currentIndex(), lineCell(form, row, field)) << field;
            EXPECT_TRUE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()));
        };
        clickLineCell(form, 0, "Apchqd_date");
        kit::test::pressKey(Qt::Key_Return);
        expectCell(0, "Apchqd_du_date");
        kit::test::pressKey(Qt::Key_Tab);
        expectCell(0, "Apchqd_montant");
        kit::test::typeKeys("300");
        kit::test::pressKey(Qt::Key_Return);
        expectCell(0, "Apchqd_esc");
        kit::test::typeKeys("5");
        kit::test::pressKey(Qt::Key_Return);
        ASSERT_EQ(grid->model()->rowCount(), 2) << "a new line after the last one";
        expectCell(1, "Apchqd_invoice");
        kit::test::pressKey(Qt::Key_Up);
        expectCell(0, "Apchqd_invoice");
        EXPECT_EQ(grid->model()->rowCount(), 1) << "the new line left untouched goes";
        kit::test::pressKey(Qt::Key_Down);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        expectCell(1, "Apchqd_invoice");
        kit::test::typeKeys("B2");
        kit::test::pressKey(Qt::Key_Tab);
        expectCell(1, "Apchqd_date");
        kit::test::pressKey(Qt::Key_Up);
        expectCell(0, "Apchqd_date");
        kit::test::pressKey(Qt::Key_Down);
        expectCell(1, "Apchqd_date");
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(child<QLineEdit>(form, "Apchqh_nom")->text(), "North Supply");
        EXPECT_EQ(child<QLineEdit>(form, "Apchqh_adr1")->text(), "");
        EXPECT_EQ(lineCell(form, 0, "Apchqd_montant").data().toString(), "300.00");
        EXPECT_EQ(lineCell(form, 0, "Apchqd_payment").data().toString(), "295.00");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbCancel");
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
}

// Down on the last line adds a line at its invoice, as "+" does.
TEST_F(Kv49FormTest, DownOnTheLastLineAddsALine)
{
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        kit::TTamborelDBGrid* grid = linesGrid(form);
        clickLineCell(form, 0, "Apchqd_montant");
        kit::test::pressKey(Qt::Key_Down);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->currentIndex(), lineCell(form, 1, "Apchqd_invoice"));
        EXPECT_EQ(QApplication::focusWidget(), grid);
        navigate(child<QWidget>(form, "DBNavigator1"), "nbCancel");
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
}

// An invoice picked from the list lands on the line it adds, and the grid stays on that line: the
// amount typed next is the new line's, and the line above keeps its invoice.
TEST_F(Kv49FormTest, AnInvoicePickedLeavesTheGridOnTheLineItAdded)
{
    northOwesB2("400.00");
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        clickInvoiceEllipsis(form, [] { pickInvoiceAt(1); }); // B2
        kit::test::showWindow(form);
        kit::TTamborelDBGrid* grid = linesGrid(form);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(lineCell(form, 1, "Apchqd_invoice").data().toString(), "B2");
        EXPECT_EQ(grid->currentIndex(), lineCell(form, 1, "Apchqd_invoice"));
        for (int tab = 0; tab < 3; ++tab)
            kit::test::pressKey(Qt::Key_Tab);
        kit::test::typeKeys("150");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(lineCell(form, 0, "Apchqd_invoice").data().toString(), "A1");
        EXPECT_EQ(lineCell(form, 1, "Apchqd_montant").data().toString(), "150.00");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    const auto lines = table("apchqd");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("Apchqd_invoice").toText(), "A1");
    EXPECT_EQ(lines[1].at("Apchqd_invoice").toText(), "B2");
    EXPECT_EQ(lines[1].at("Apchqd_montant").toMoney(), money("150.00"));
}

// Insert in the lines grid adds a line with its invoice open for typing; F2 there, what was typed
// given up with the new line, opens the list of invoices, and the invoice picked lands on that line,
// where the grid stays.
TEST_F(Kv49FormTest, InsertInTheGridOpensANewLinesInvoiceAndF2ThereListsTheInvoices)
{
    northOwesB2("400.00");
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        kit::TTamborelDBGrid* grid = linesGrid(form);
        clickLineCell(form, 0, "Apchqd_montant");
        kit::test::pressKey(Qt::Key_Insert);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->currentIndex(), lineCell(form, 1, "Apchqd_invoice"));
        auto* open = qobject_cast<QLineEdit*>(grid->openCell());
        ASSERT_NE(open, nullptr) << "the new line's invoice is open for typing";
        EXPECT_EQ(QApplication::focusWidget(), open);
        kit::test::typeKeys("B");
        EXPECT_EQ(open->text(), "B");
        pickInvoiceAt(1);
        kit::test::pressKey(Qt::Key_F2);
        kit::test::showWindow(form);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(lineCell(form, 0, "Apchqd_invoice").data().toString(), "A1");
        EXPECT_EQ(lineCell(form, 1, "Apchqd_invoice").data().toString(), "B2");
        EXPECT_EQ(grid->currentIndex(), lineCell(form, 1, "Apchqd_invoice"));
        navigate(child<QWidget>(form, "DBNavigator1"), "nbCancel");
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
}

// Edit puts the focus in the first field that takes typing: the cheque's date when the cheque pays
// invoices (its supplier's code is then read-only), the supplier's code otherwise, as after Insert.
TEST_F(Kv49FormTest, EditPutsTheFocusInTheFirstFieldThatTakesTyping)
{
    const struct {
        const char* button;
        bool withLines;
        const char* focused;
    } cases[] = {{"nbEdit", true, "Apchqh_date_imp"}, {"nbEdit", false, "Apchqh_fou"}, {"nbInsert", false, "Apchqh_fou"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.withLines ? " with lines" : ""));
        ui::ScriptedResponder responder;
        runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
            if (!c.withLines) {
                navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
                navigate(child<QWidget>(form, "DBNavigator2"), "nbDelete");
                navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
            }
            navigate(child<QWidget>(form, "DBNavigator1"), c.button);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->objectName().toStdString(), c.focused);
            auto* field = qobject_cast<QLineEdit*>(focus);
            ASSERT_NE(field, nullptr);
            EXPECT_FALSE(field->isReadOnly());
            navigate(child<QWidget>(form, "DBNavigator1"), "nbCancel");
        });
    }
}

// A cheque below zero, which the printing run refuses, is changed here: the credit line takes only
// what nets the invoice, without its discount, and the cheque saved at 0.00, after which the run
// takes the list. (Deleting the credit line would pay an invoice the credit covers: refused.)
TEST_F(Kv49FormTest, AChequeBelowZeroIsChangedSoThatTheRunTakesIt)
{
    insertRow(company(), "cap", {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "C1"}, {"Cap_ref", "2"},
                                 {"Cap_date", db::Date(2026, 3, 2)}, {"Cap_type", "5"},
                                 {"Cap_du_date", db::Date(2026, 3, 2)}, {"Cap_amount", money("-150.00")}});
    insertRow(company(), "apchqd", {{"Apchqd_seq", 1}, {"Apchqd_inc", 2}, {"Apchqd_fou", "NORTH"}, {"Apchqd_invoice", "C1"},
                                    {"Apchqd_montant", money("-150.00")}, {"Apchqd_esc", money("0.00")},
                                    {"Apchqd_payment", money("-150.00")}});
    setRow(company(), "apchqh", "Apchqh_seq", db::Value(1),
           {{"Apchqh_Montant", money("-52.00")}, {"Apchqh_dist1", money("-50.00")}, {"Apchqh_dist2", money("52.00")},
            {"Apchqh_desc", "Non Negociable"}});
    const std::int64_t next = table("ctrl").at(0).at("Ctrl_ap_chqno1").toInt();
    const auto start = [&] {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        kitcore::ScriptedLockWait wait;
        return cheques::startChequeRun(books, std::to_string(next), next, 10, wait);
    };
    EXPECT_THROW(start(), cheques::ChequeRunRefused);

    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        EXPECT_EQ(child<QLabel>(form, "Apchqh_desc")->text(), "Non Negociable");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        const auto typeIn = [&](int row, const char* field, const char* typed) {
            clickLineCell(form, row, field);
            kit::test::typeKeys(typed);
            kit::test::pressKey(Qt::Key_Tab);
        };
        EXPECT_EQ(lineCell(form, 1, "Apchqd_invoice").data().toString(), "C1");
        typeIn(1, "Apchqd_montant", "-100");
        typeIn(0, "Apchqd_esc", "0");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    const auto headers = table("apchqh");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].at("Apchqh_Montant").toMoney(), money("0.00"));
    EXPECT_EQ(table("apchqd").size(), 2u);
    EXPECT_TRUE(start()) << "the list is numbered";
}

// A line paying more than its invoice owes is refused at the save, saying so: the cheque stays open
// with what was typed, and nothing is written; the run would refuse it the same way.
TEST_F(Kv49FormTest, ALinePayingMoreThanItsInvoiceOwesIsRefusedAtTheSave)
{
    const auto before = std::make_pair(table("apchqh"), table("apchqd"));
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        kit::TTamborelDBGrid* grid = linesGrid(form);
        const QModelIndex amount = lineCell(form, 0, "Apchqd_montant");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(amount).center());
        kit::test::settle();
        kit::test::typeKeys("5000");
        kit::test::pressKey(Qt::Key_Tab);
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
        EXPECT_TRUE(child<QWidget>(form, "DBNavigator1")->findChild<QWidget*>("nbPost")->isEnabled())
            << "the cheque stays open";
        EXPECT_EQ(lineCell(form, 0, "Apchqd_montant").data().toString(), "5,000.00");
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text,
              "It pays 5,000.00 on invoice A1 of supplier NORTH, which stands at 100.00: a line pays no more than "
              "its invoice owes and takes no more than its credit.");
    EXPECT_EQ(std::make_pair(table("apchqh"), table("apchqd")), before);
}

// The company's bank account changed after the list was built: the run refuses the listed cheque,
// advising to save it again in the editor, and saving it again, changing nothing, gives it the
// company's bank account; the run then takes it.
TEST_F(Kv49FormTest, SavingAgainGivesAListedChequeTheCompanysBankAccount)
{
    setRow(company(), "ctrl", "Ctrl_record_no", db::Value(1), {{"Ctrl_bank_accnt1", 1020}});
    const std::int64_t next = table("ctrl").at(0).at("Ctrl_ap_chqno1").toInt();
    const auto start = [&]() -> std::string {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        kitcore::ScriptedLockWait wait;
        try {
            return cheques::startChequeRun(books, std::to_string(next), next, 10, wait) ? "numbered" : "nothing";
        } catch (const cheques::ChequeRunRefused& refused) {
            return refused.message().toStdString();
        }
    };
    EXPECT_EQ(start(), "Cheque " + std::to_string(next) + " (North Supply): its bank line is on account 1010, not on "
                       "the company's bank account 1020; open it in the cheque editor and save it again.");
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        navigate(child<QWidget>(form, "DBNavigator1"), "nbEdit");
        navigate(child<QWidget>(form, "DBNavigator1"), "nbPost");
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    const auto header = table("apchqh").at(0);
    EXPECT_EQ(header.at("Apchqh_accnt2").toInt(), 1020);
    EXPECT_EQ(header.at("Apchqh_dist2").toMoney(), money("-98.00"));
    EXPECT_EQ(start(), "numbered");
}

} // namespace
} // namespace tamdesk::ap::test

namespace tamdesk::ap::test {
namespace {

// The supplier's name and address are copied when the supplier code changes; passing back through
// the same code leaves a payee name typed by hand as it is, and another code brings its own name.
TEST_F(Kv49FormTest, APayeeNameTypedByHandOutlivesPassingBackThroughTheSupplier)
{
    insertRow(company(), "sup", {{"Sup_code", "SOUTH"}, {"Sup_name", "South Paper"}});
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv49", "Tkv49_frm", [&](QWidget* form) {
        startChequeTo(form, "SOUTH");
        auto* name = child<QLineEdit>(form, "Apchqh_nom");
        EXPECT_EQ(name->text().toStdString(), "South Paper");
        QTest::mouseClick(name, Qt::LeftButton);
        kit::test::settle();
        name->selectAll();
        kit::test::typeKeys("South Paper Ltd.");
        QTest::mouseClick(child<QLineEdit>(form, "Apchqh_fou"), Qt::LeftButton);
        kit::test::settle();
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(name->text().toStdString(), "South Paper Ltd.") << "the same supplier";
        QTest::mouseClick(child<QLineEdit>(form, "Apchqh_fou"), Qt::LeftButton);
        kit::test::settle();
        child<QLineEdit>(form, "Apchqh_fou")->selectAll();
        kit::test::typeKeys("NORTH");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(name->text().toStdString(), "North Supply") << "another supplier";
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
}

} // namespace
} // namespace tamdesk::ap::test
