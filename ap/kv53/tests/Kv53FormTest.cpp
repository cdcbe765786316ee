// The supplier labels driven through the loaded module: an emptied edit drops its item at the next
// run of the same call, and the format saved in one company is offered in another.
#include "ModuleFixture.h"
#include "ReportText.h"

#include "companydb/CompanyCreation.h"
#include "preview/Printing.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tamdesk::ap::test {
namespace {

using namespace tamdesk::test;
using exporting::test::pdfFileText;

// Each test starts from a fresh installation whose company 1 holds a single supplier row. The
// temporary folder receives the PDFs the form writes and is removed with the fixture.
class Kv53FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        // The single supplier that every label run prints; both tests read its code and name back
        // from the PDFs.
        insertRow(companyFolder(1), "sup",
                  {{"Sup_code", db::Value("F001")}, {"Sup_name", db::Value("Northern Paper")}});
    }

    QTemporaryDir folder;
};

TEST_F(Kv53FormTest, AnEmptiedEditDropsItsItemAtTheNextRun)
{
    // Runs only where the printer list is empty. Link_printer then names a printer that is not in
    // that list.
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    link.Link_printer = "abc";
    ui::ScriptedResponder responder;
    QString first;
    QString second;
    runMaintenanceForm("kv53", "Tkv53_frm", [&](QWidget* form) {
        // Neither the print dialog nor the save option is on for either run.
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QCheckBox>(form, "chkSave")->setChecked(false);
        // The code is given place 1 and the name place 2, so the first PDF reads the code and then
        // the name.
        typeInto(child<QLineEdit>(form, "SuppCode"), "1");
        typeInto(child<QLineEdit>(form, "Name"), "2");
        typeInto(child<QLineEdit>(form, "NumberColumnAccross"), "3");
        typeInto(child<QLineEdit>(form, "NumberLines"), "6");
        responder.thenFile(folder.filePath("first.pdf"));
        child<QPushButton>(form, "Button1")->click();
        auto* code = child<QLineEdit>(form, "SuppCode");
        // The code edit is emptied, and a Backspace on the empty edit follows before the second
        // run.
        typeInto(code, QString());
        QTest::keyClick(code, Qt::Key_Backspace);
        responder.thenFile(folder.filePath("second.pdf"));
        // Same click in the same form: only the emptied code differs, so the second PDF carries
        // the name alone.
        child<QPushButton>(form, "Button1")->click();
    });
    first = pdfFileText(folder.filePath("first.pdf")).text().simplified();
    second = pdfFileText(folder.filePath("second.pdf")).text().simplified();
    EXPECT_EQ(first, "F001 Northern Paper");
    EXPECT_EQ(second, "Northern Paper");
}

TEST_F(Kv53FormTest, AFormatSavedInOneCompanyIsOfferedInAnother)
{
    // Company 2 exists before the first run so that the second run can switch to it.
    companydb::createCompany(dataRoot(), {2, "Second company", 10, true});
    ui::ScriptedResponder responder;
    runMaintenanceForm("kv53", "Tkv53_frm", [&](QWidget* form) {
        // No format has been saved yet, so the Name edit starts empty.
        EXPECT_EQ(child<QLineEdit>(form, "Name")->text(), "");
        typeInto(child<QLineEdit>(form, "Name"), "1");
        typeInto(child<QLineEdit>(form, "City"), "3");
        typeInto(child<QLineEdit>(form, "NumberColumnAccross"), "2");
    });
    // The second run opens company 2; the values typed in company 1 must still show.
    link.Link_company = "2";
    link.Link_company_name = "Second company";
    runMaintenanceForm("kv53", "Tkv53_frm", [&](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, "Name")->text(), "1");
        EXPECT_EQ(child<QLineEdit>(form, "City")->text(), "3");
        // Edits that were never typed show 0.
        EXPECT_EQ(child<QLineEdit>(form, "SuppCode")->text(), "0");
        EXPECT_EQ(child<QLineEdit>(form, "NumberColumnAccross")->text(), "2");
        EXPECT_EQ(child<QLineEdit>(form, "NumberLines")->text(), "0");
    });
    // Neither run asked anything through a dialog.
    EXPECT_TRUE(responder.requests().empty());
    const std::vector<RowValues> stored = rows(dataRoot(), "aplabs");
    // The format is stored as 16 rows in the data root's aplabs table, the last one with
    // Aplabs_field 99. Company 1's own aplabs table stays empty.
    ASSERT_EQ(stored.size(), 16u);
    EXPECT_EQ(stored[15].at("Aplabs_field").toInt(), 99);
    EXPECT_TRUE(rows(companyFolder(1), "aplabs").empty());
}

} // namespace
} // namespace tamdesk::ap::test
