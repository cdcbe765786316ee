// The aging of client accounts driven through the loaded module: the report date refused silently
// as it is left, the Enter walk over fields, radio groups and check boxes, the address option tied
// to the detailed report, a range typed the wrong way round, Print.
#include "ModuleFixture.h"
#include "ExportedText.h"

#include "preview/Printing.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace tamdesk::ar::test {
namespace {

using namespace tamdesk::test;

// Two clients with balances of 700.00 and 50.00, each with one invoice row of the same amount,
// dated 1 March 2024 and 1 December 2023, so a report date of 31 March 2024 puts them in different
// aging columns.
class Dw47FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        breaksBooksOnPurpose("lays out the rows the aging reads; posts nothing");
        makeInstallation();
        const auto folder = companyFolder(1);
        insertRow(folder, "cli",
                  {{"Cli_code", db::Value("C001")}, {"Cli_name", db::Value("Alpha Ltd")},
                   {"Cli_current_bal", db::Value(db::Money::fromText("700.00"))}});
        insertRow(folder, "cli",
                  {{"Cli_code", db::Value("C002")}, {"Cli_name", db::Value("Bravo Inc")},
                   {"Cli_current_bal", db::Value(db::Money::fromText("50.00"))}});
        insertRow(folder, "car",
                  {{"Car_client", db::Value("C001")}, {"Car_invoice", db::Value("100")}, {"Car_ref", db::Value("INV")},
                   {"Car_date", db::Value(db::Date(2024, 3, 1))}, {"Car_type", db::Value("1")},
                   {"Car_amount", db::Value(db::Money::fromText("700.00"))}});
        insertRow(folder, "car",
                  {{"Car_client", db::Value("C002")}, {"Car_invoice", db::Value("200")}, {"Car_ref", db::Value("INV")},
                   {"Car_date", db::Value(db::Date(2023, 12, 1))}, {"Car_type", db::Value("1")},
                   {"Car_amount", db::Value(db::Money::fromText("50.00"))}});
    }
};

// Leaving the report date with no date in it is refused with the date message, told once, the
// focus back in the date; a date then typed there is taken.
TEST_F(Dw47FormTest, AReportDateThatIsNoDateIsRefusedAsItIsLeft)
{
    // Records every dialog request so the number of messages can be checked after the form closes.
    ui::ScriptedResponder responder;
    runMaintenanceForm("dw47", "Tdw47_frm", [&](QWidget* form) {
        auto* date = child<QLineEdit>(form, "report_date");
        EXPECT_EQ(form->focusWidget(), date);
        // Month 13 makes the text no date.
        typeInto(date, "31/13/2024");
        QTest::keyClick(date, Qt::Key_Return);
        QApplication::processEvents();
        // The focus stays on the date after Return, so leaving the field is refused.
        EXPECT_EQ(QApplication::focusWidget(), date);
        typeInto(date, "31/03/2024");
        QTest::keyClick(date, Qt::Key_Return);
        QApplication::processEvents();
        // A valid date lets Return move on to From client.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "FromClient");
    });
    // Exactly one request: the refusal is told once, and the valid date raises none.
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests().front().text.toStdString(), "'31/13/2024' is not a valid date.");
}

// The actions refuse a report date that is no date, with a message and the focus on the date.
TEST_F(Dw47FormTest, AnActionRefusesAReportDateThatIsNoDate)
{
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    // Ok answers the date message; the file answer would be used only if the refused print went
    // ahead.
    responder.thenButton(l10n::MsgButton::Ok).thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("dw47", "Tdw47_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        // Set directly rather than typed, so the date is still no date when the action runs.
        child<QLineEdit>(form, "report_date")->setText("31/13/2024");
        child<QPushButton>(form, "Button1")->click();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "report_date");
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests().front().kind, ui::DialogRequest::Kind::Message);
    // No file was written, so nothing printed.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("printed.pdf")));
}

TEST_F(Dw47FormTest, EnterWalksTheFieldsRadioGroupsAndCheckBoxes)
{
    runMaintenanceForm("dw47", "Tdw47_frm", [&](QWidget* form) {
        QStringList walked;
        // Twenty Returns collect the names the focus passes through; only which stops appear is
        // checked, not their order or count.
        for (int key = 0; key < 20; ++key) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        for (const char* name : {"FromClient", "ToClient", "Terr_sele", "Client_address", "use_du_date", "zerobalance",
                                 "Detailed_report"})
            EXPECT_TRUE(walked.contains(name)) << name << " " << walked.join(' ').toStdString();
        // The walk never lands on the Print button.
        EXPECT_FALSE(walked.contains("Button1")) << walked.join(' ').toStdString();
        // The oldest choice is checked at first, and the first choice reads "Current".
        EXPECT_TRUE(child<QRadioButton>(form, "older_than_6")->isChecked());
        EXPECT_EQ(child<QRadioButton>(form, "older_than_1")->text(), "Current");
        auto* address = child<QCheckBox>(form, "Client_address");
        EXPECT_TRUE(address->isEnabled());
        // The address option follows the detailed report box: unchecking that box disables it.
        child<QCheckBox>(form, "Detailed_report")->setChecked(false);
        EXPECT_FALSE(address->isEnabled());
    });
}

// The range is checked before anything is produced: both edits emptied, the focus on From.
TEST_F(Dw47FormTest, ARangeTypedTheWrongWayRoundEmptiesBothEditsAndPrintsNothing)
{
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("dw47", "Tdw47_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        // From is above To, so the range is reversed.
        typeInto(child<QLineEdit>(form, "FromClient"), "C002");
        typeInto(child<QLineEdit>(form, "ToClient"), "C001");
        child<QPushButton>(form, "Button1")->click();
        QApplication::processEvents();
        // Both edits are emptied and the focus is put on From, with no message and no file.
        EXPECT_EQ(child<QLineEdit>(form, "FromClient")->text(), "");
        EXPECT_EQ(child<QLineEdit>(form, "ToClient")->text(), "");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "FromClient");
    });
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("printed.pdf")));
    EXPECT_TRUE(responder.requests().empty());
}

TEST_F(Dw47FormTest, PrintShowsTheReportDateAsTypedAndTheTotals)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("dw47", "Tdw47_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        typeInto(child<QLineEdit>(form, "report_date"), "31/03/2024");
        child<QPushButton>(form, "Button1")->click();
    });
    const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
    // The report date prints as it was typed.
    EXPECT_TRUE(text.contains("Date : 31/03/2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("Current 31-60 days 61-90 days 91-120 days Over 120 Day")) << text.toStdString();
    // Invoice 100 of 1 March 2024 is 30 days old on 31 March, the last number on its line, and
    // falls in Current.
    EXPECT_TRUE(text.contains("100 01/03/2024 INV IV $700.00 $700.00 30")) << text.toStdString();
    // The total 750.00 is 700.00 + 50.00; the 700.00 is current and the 50.00 is over 120 days,
    // since 1 December 2023 to 31 March 2024 is 30 + 31 + 29 + 31 = 121 days in leap-year 2024.
    EXPECT_TRUE(text.contains("TOTAL $750.00 $700.00 $0.00 $0.00 $0.00 $50.00")) << text.toStdString();
}

} // namespace
} // namespace tamdesk::ar::test
