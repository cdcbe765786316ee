// The report runner driven through the loaded module on the report fixture company: a general
// ledger definition of the data root chosen in the list and printed with an account range.
#include "ReportCompany.h"
#include "ModuleFixture.h"
#include "ReportLayout.h"

#include "report/Printing.h"
#include "ui/DialogResponder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;
using db::Value;

class Rn59Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        fillReportCompany(companyFolder(1));
        const LayoutMemos layout = writeLayout({{"Glm_account", "Account", 0, 80, false},
                                                {"Glm_description", "Description", 85, 200, false},
                                                {"Glm_tot_ytd", "Year to date", 290, 120, true}});
        insertRow(dataRoot(), "glmrpt",
                  {{"Glmrpt_report", Value(1)}, {"Glmrpt_desc", Value("Balances")}, {"Glmrpt_title1", Value("Balances")},
                   {"Glmrpt_orientation", Value(true)}, {"Glmrpt_objects", Value(layout.headings)},
                   {"Glmrpt_objects2", Value(layout.details)}, {"Glmrpt_objects3", Value(layout.totals)}});
    }
};

TEST_F(Rn59Test, TheChosenDefinitionPrintsItsColumnsTotalAndCount)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("rn59", "Trn59_frm", [&](QWidget* form) {
        EXPECT_EQ(child<QTableWidget>(form, "DBGrid1")->rowCount(), 1);
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QLineEdit>(form, "to_accnt")->setText("1200");
        child<QPushButton>(form, "Button1")->click();
    });
    QProcess reader;
    reader.start("pdftotext", {"-layout", folder.filePath("printed.pdf"), "-"});
    ASSERT_TRUE(reader.waitForFinished());
    const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
    for (const char* expected : {"Account Description Year to date", "1010 Bank 2600", "1200 Accounts receivable 1075",
                                 "$3,675.00", "Number of records printed 2"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("GST/HST"));
}

} // namespace
} // namespace tamdesk::gl::test
