// The statements driven through the loaded module: a rate that is no number is refused with its
// message and the focus back on it, nothing previewed; Preview runs without the print-dialog box
// and checks it again after, whatever it was.
#include "ModuleFixture.h"

#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::ar::test {
namespace {

using namespace tamdesk::test;

class Dw48FormTest : public ModuleFixture {
protected:
    // One client, C001, with one sale of 10.00 in company 1 gives the statements a row to read.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        breaksBooksOnPurpose("lays out the rows the statements read; posts nothing");
        makeInstallation();
        insertRow(companyFolder(1), "cli", {{"Cli_code", db::Value("C001")}, {"Cli_name", db::Value("Alpha Ltd")}});
        insertRow(companyFolder(1), "car",
                  {{"Car_client", db::Value("C001")}, {"Car_invoice", db::Value("100")}, {"Car_ref", db::Value("100")},
                   {"Car_date", db::Value(db::Date(2026, 3, 1))}, {"Car_type", db::Value("1")},
                   {"Car_amount", db::Value(db::Money::fromText("10.00"))}});
    }
};

TEST_F(Dw48FormTest, ARateThatIsNoNumberIsRefusedAndTheFocusGoesBackToIt)
{
    // The one message expected is answered with OK.
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    runMaintenanceForm("dw48", "Tdw48_frm", [&](QWidget* form) {
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "From_client"));
        auto* rate = child<QLineEdit>(form, "InterestRate");
        typeInto(rate, "abc");
        // The hook closes any preview window as it is shown and counts how often it ran, so zero
        // runs means nothing was previewed.
        ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [](QWidget* window) { window->close(); });
        // Button2 is the preview button clicked in both tests.
        child<QPushButton>(form, "Button2")->click();
        QApplication::processEvents();
        EXPECT_EQ(preview.timesRun(), 0);
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].text, "'abc' is not a valid amount.");
        EXPECT_EQ(form->focusWidget(), rate);
        // A refusal leaves the print-dialog box checked.
        EXPECT_TRUE(child<QCheckBox>(form, "PrintDialog")->isChecked());
    });
}

TEST_F(Dw48FormTest, PreviewRunsWithoutThePrintDialogBoxAndChecksItAgainAfter)
{
    runMaintenanceForm("dw48", "Tdw48_frm", [&](QWidget* form) {
        auto* box = child<QCheckBox>(form, "PrintDialog");
        // Both starting states: during the preview the box must be unchecked, and afterwards it is
        // checked, even when it started unchecked.
        for (const bool before : {true, false}) {
            box->setChecked(before);
            bool checkedDuringPreview = true;
            ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
                checkedDuringPreview = box->isChecked();
                window->close();
            });
            child<QPushButton>(form, "Button2")->click();
            EXPECT_EQ(preview.timesRun(), 1) << before;
            EXPECT_FALSE(checkedDuringPreview) << before;
            EXPECT_TRUE(box->isChecked()) << before;
        }
    });
}

} // namespace
} // namespace tamdesk::ar::test
