// The list of clients driven through the loaded module: the Enter walk over its fields and radio
// groups, Print on the default printer when the context's printer is no number.
#include "ModuleFixture.h"
#include "ExportedText.h"

#include "preview/Printing.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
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

// Two clients whose salesreps sort the other way from their codes, C001 with S2 and C002 with S1,
// which the salesman-order test relies on.
class Dw43FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        insertRow(companyFolder(1), "cli",
                  {{"Cli_code", db::Value("C001")}, {"Cli_name", db::Value("Alpha Ltd")}, {"Cli_salesrep", db::Value("S2")},
                   {"Cli_terr", db::Value("A")}});
        insertRow(companyFolder(1), "cli",
                  {{"Cli_code", db::Value("C002")}, {"Cli_name", db::Value("Bravo Inc")}, {"Cli_salesrep", db::Value("S1")},
                   {"Cli_terr", db::Value("AB")}});
    }
};

TEST_F(Dw43FormTest, EnterWalksTheFieldsAndRadioGroupsButNotTheCheckBox)
{
    runMaintenanceForm("dw43", "Tdw43_frm", [&](QWidget* form) {
        // The form opens with the focus in From client.
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "FromClient"));
        // Return moves through the code fields; Terr is followed by the first button of the detail
        // group.
        const char* walk[] = {"ToClient", "FromSalesman", "ToSalesman", "Terr", "Detail_Summary_1"};
        for (const char* next : walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
        }
        // Down from the radio button stays on radio buttons and never reaches the PrintDialog
        // check box, since this form's walk does not stop on check boxes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QWidget* after = QApplication::focusWidget();
        EXPECT_NE(after, child<QCheckBox>(form, "PrintDialog"));
        EXPECT_TRUE(qobject_cast<QRadioButton*>(after)) << after->objectName().toStdString();
        // Up from the first field goes back to a button of the order group, which comes before it.
        QTest::keyClick(child<QLineEdit>(form, "FromClient"), Qt::Key_Up);
        EXPECT_TRUE(QApplication::focusWidget()->objectName().startsWith("RadioGroup1"));
    });
}

TEST_F(Dw43FormTest, F2WithTheLookupCancelledLeavesTheFieldAndChosenFillsIt)
{
    runMaintenanceForm("dw43", "Tdw43_frm", [&](QWidget* form) {
        auto* from = child<QLineEdit>(form, "FromClient");
        typeInto(from, "C9");
        {
            // The hook lives only in this block, so it cancels just this lookup and not the one
            // opened below.
            ui::WindowShownHook cancel(QStringLiteral("PickRowDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "Cancel_btn")->click(); });
            QTest::keyClick(from, Qt::Key_F2);
            EXPECT_EQ(cancel.timesRun(), 1);
        }
        // Cancelling keeps the typed text and leaves the focus in the field.
        EXPECT_EQ(from->text(), "C9");
        EXPECT_EQ(form->focusWidget(), from);
        {
            ui::WindowShownHook choose(QStringLiteral("PickRowDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
            // The button beside To client opens the same lookup; OK takes the row it shows
            // selected.
            child<QAbstractButton>(form, "ToClientButton")->click();
            EXPECT_EQ(choose.timesRun(), 1);
        }
        EXPECT_EQ(child<QLineEdit>(form, "ToClient")->text(), "C001"); // the first client of the list
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "ToClient"));
    });
}

// With the international setting, the French detailed list names the taxes by number.
TEST_F(Dw43FormTest, TheInternationalSettingGivesTheNeutralTaxHeadings)
{
    // The test relies on Print offering a PDF file, which happens only when no printer is
    // installed.
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    settings::write(settings::keys::Intl, "y");
    link.Link_language = 21062;
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    // The file request is answered with this path, so the printed list lands in the temporary
    // folder.
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("dw43", "Tdw43_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QPushButton>(form, "Button1")->click();
    });
    const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
    EXPECT_TRUE(text.contains("Liste des clients")) << text.toStdString();
    // Both neutral tax labels print and the provincial one does not.
    EXPECT_TRUE(text.contains("Taxe 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Taxe 1")) << text.toStdString();
    EXPECT_FALSE(text.contains("Prov.")) << text.toStdString();
}

// Without a printer on the machine, Print offers a PDF file instead. The context's printer "abc" is
// no number: the list goes to the default printer rather than failing in silence.
TEST_F(Dw43FormTest, APrinterThatIsNoNumberPrintsTheSummaryInSalesmanOrderOnTheDefaultPrinter)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    // A printer value that is no number; the list must still go to the default printer, which here
    // offers the PDF file.
    link.Link_printer = "abc";
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("dw43", "Tdw43_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        // The second button of each group: salesman order and the summary.
        child<QRadioButton>(form, "RadioGroup1_2")->setChecked(true);
        child<QRadioButton>(form, "Detail_Summary_2")->setChecked(true);
        // C002, whose territory is AB, must pass this pattern for its line to be found below.
        typeInto(child<QLineEdit>(form, "Terr"), "A??");
        child<QPushButton>(form, "Button1")->click();
    });
    const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
    EXPECT_TRUE(text.contains("C002 Bravo Inc AB S1")) << text.toStdString();
    // C002's salesrep S1 sorts before C001's S2, so in salesman order C002 prints first although
    // its code is higher.
    EXPECT_LT(text.indexOf("C002"), text.indexOf("C001")) << text.toStdString();
    // The summary has no federal label.
    EXPECT_FALSE(text.contains("Federal"));
}

} // namespace
} // namespace tamdesk::ar::test
