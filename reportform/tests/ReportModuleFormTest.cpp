// The report template's databases: the company with its control record and, when the frame asks,
// the data root beside it, open from the first activation to Exit; a field on a page added after
// the selection page never takes the first focus.
#include "reportform/ReportModuleForm.h"

#include "ModuleFixture.h"

#include "kit/ModuleInstance.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::reportform::test {
namespace {
using namespace tamdesk::test;

// What fillSelection saw during the first activation, held outside the form so that the test can
// read it once activation is over.
struct Seen {
    bool companyOpen = false;
    std::filesystem::path company;
    bool dataRootOpen = false;
    std::filesystem::path dataRoot;
    QString period;
    std::size_t companies = 0;
};

// A module whose frame asks for the control record and the data root beside the company; its
// fillSelection records what was open at that moment and reads from both.
class BesideForm : public TReportModuleForm {
public:
    BesideForm(kit::ModuleInstance& module, Seen& seen) :
        TReportModuleForm(module, "Beside_frm",
                          {.caption = {"Beside", "À côté"}, .controlRecord = true, .dataRootBeside = true}),
        seen_(seen)
    {
        // The page is added before the field, so Later goes on the Criteria page; the test checks
        // that it does not take the first focus.
        addPage("Criteria", {"Criteria", "Critères"});
        addField("Later", {"Later", "Plus tard"});
    }

    db::Database& company() { return database(); }
    db::Database& root() { return dataRootDatabase(); }

protected:
    // The test runs no report, so an empty document is enough.
    std::unique_ptr<ReportDocument> buildReport() override { return nullptr; }
    void fillSelection() override
    {
        seen_.companyOpen = database().isOpen();
        seen_.company = database().path();
        seen_.dataRootOpen = dataRootDatabase().isOpen();
        seen_.dataRoot = dataRootDatabase().path();
        // Readable here only because the frame sets controlRecord.
        seen_.period = controlText("Ctrl_gl_period");
        // A dataset of its own over the data root shows that the root is usable, not only open.
        db::Dataset companies(dataRootDatabase());
        companies.setTableName("comp");
        companies.open();
        for (companies.first(); !companies.eof() && !companies.isEmpty(); companies.next())
            ++seen_.companies;
    }

private:
    Seen& seen_;
};

class ReportModuleFormTest : public ModuleFixture {};

TEST_F(ReportModuleFormTest, TheDataRootBesideTheCompanyIsOpenFromActivationToExit)
{
    makeInstallation();
    kit::ModuleInstance module(link);
    Seen seen;
    auto& form = module.createMainForm<BesideForm>(module, seen);
    form.show();
    activate(&form);

    EXPECT_TRUE(seen.companyOpen);
    EXPECT_EQ(seen.company, companyFolder(1));
    EXPECT_TRUE(seen.dataRootOpen);
    EXPECT_EQ(seen.dataRoot, dataRoot());
    // These values are what makeInstallation builds: company 1, period 1 in its control record and
    // one row in comp.
    EXPECT_EQ(seen.period, "1");
    EXPECT_EQ(seen.companies, 1u);
    EXPECT_NE(QApplication::focusWidget(), child<QLineEdit>(&form, "Later"));

    // Exit closes both databases that the template opened at activation.
    child<QPushButton>(&form, "Exit_btn")->click();
    EXPECT_FALSE(form.company().isOpen());
    EXPECT_FALSE(form.root().isOpen());
}

} // namespace
} // namespace tamdesk::reportform::test
