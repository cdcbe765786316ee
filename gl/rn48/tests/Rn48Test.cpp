// The trial balance read back from its PDF on the report fixture company, and the report frame
// driven through the loaded module: a second activation, F2 on an account field.
#include "ReportCompany.h"
#include "ExportedText.h"
#include "ReportText.h"
#include "ModuleFixture.h"
#include "Typing.h"
#include "TrialBalance.h"

#include <QFileInfo>

#include "preview/Printing.h"
#include "l10n/LanguageManager.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace tamdesk::gl::test {
namespace {

using exporting::test::printedText;
using namespace tamdesk::test;

// Builds and prints the trial balance straight from buildTrialBalance on the fixture company, with
// no form involved.
class Rn48Test : public ReportCompanyTest {
protected:
    exporting::test::PrintedReport print(const TrialBalanceSelection& selection)
    {
        // The heading's company name and user are fixed so the tests can look for them in the
        // printed text.
        auto document = buildTrialBalance(company, selection, {"Fixture Company", "ADMIN"});
        return printedText(document->report);
    }

};

TEST_F(Rn48Test, PeriodAndYearToDateSplitBySignWithBalancedTotals)
{
    // The whole chart of accounts, period 3, zero accounts left out.
    const auto printed = print({"", "", "3", false});
    ASSERT_EQ(printed.pages, 1);
    // The totals balance: current debits 575 + 25 = 600 against credits 50 + 50 + 500 = 600; year
    // to date 2,600 + 1,075 = 3,675 against 175 + 250 + 3,250 = 3,675.
    for (const char* line : {"1010 Bank 0.00 50.00 2,600.00 0.00", "1200 Accounts receivable 575.00 0.00 1,075.00 0.00",
                             "2100 GST/HST payable 25.00 0.00 0.00 175.00", "2200 QST payable 0.00 50.00 0.00 250.00",
                             "4000 Sales 0.00 500.00 0.00 3,250.00", "$600.00 $600.00 $3,675.00 $3,675.00"})
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
    for (const char* heading : {"Fixture Company", "Trial Balance", "ADMIN", "Period : 3", "Current Period", "Year to Date"})
        EXPECT_TRUE(printed.text().contains(heading)) << heading;
}

TEST_F(Rn48Test, PeriodsZeroAndFourteenRangesAndZeroAccounts)
{
    struct Case {
        TrialBalanceSelection selection;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // Each case lists whole lines that must print and fragments that must not appear anywhere in
    // the text.
    const Case cases[] = {
        // Period 0: the opening balance in both pairs.
        {{"", "", "0", false}, {"1010 Bank 1,500.00 0.00 1,500.00 0.00", "4000 Sales 0.00 1,750.00 0.00 1,750.00"}, {}},
        // Period 14: the year's end in both pairs.
        {{"", "", "14", false}, {"2200 QST payable 0.00 250.00 0.00 250.00"}, {}},
        // Period 2 with a range open at its start: the bank's receipt, nothing above 1200.
        {{"", "1200", "2", false}, {"1010 Bank 1,150.00 0.00 2,650.00 0.00"}, {"2100", "4000 Sales"}},
        {{"2000", "", "2", false}, {"2200 QST payable 0.00 0.00 0.00 200.00"}, {"1010 Bank"}},
        // Not a number counts as 0 at its end.
        {{"abc", "1010", "3", false}, {"1010 Bank"}, {"1200"}},
    };
    for (const Case& test : cases) {
        const auto printed = print(test.selection);
        for (const char* line : test.present)
            EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
        for (const char* text : test.absent)
            EXPECT_FALSE(printed.text().contains(text)) << text;
    }
}

TEST_F(Rn48Test, AnAccountAtZeroPrintsOnlyWhenAskedAndNothingPrintsWithoutAccounts)
{
    // An account with no balances at all, so every figure it gets is zero.
    insertRow(companyFolder(1), "glm",
                             RowValues{{"Glm_account", db::Value(5000)}, {"Glm_description", db::Value("Unused")},
                                       {"Glm_type", db::Value("Expense")}});
    // Left out by default because all four of its figures are zero.
    EXPECT_FALSE(print({"", "", "3", false}).text().contains("Unused"));
    EXPECT_TRUE(print({"", "", "3", true}).hasLine("5000 Unused 0.00 0.00 0.00 0.00"));
    // From 9000 there is no account to show, and an empty source prints no page at all.
    EXPECT_EQ(print({"9000", "", "3", true}).pages, 0);
}

TEST_F(Rn48Test, CaptionsInFrench)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    const auto printed = print({"", "", "3", false});
    // Restored straight away so the French language does not carry over into the tests that
    // follow.
    l10n::LanguageManager::instance().setCurrent(l10n::English);
    for (const char* text : {"Balance de vérification", "Période : 3", "Période courante", "Cumulatif", "Compte", "Débit",
                             "Crédit", "Heure :"})
        EXPECT_TRUE(printed.text().contains(QString::fromUtf8(text))) << text << "\n" << printed.text().toStdString();
}

TEST(TrialBalancePeriod, ZeroToThirteenIsValid)
{
    // A text that is not a number, even an empty one, reads as period 0 and is accepted; 14 and -1
    // fall outside 0 to 13.
    for (const auto& [text, valid] : std::vector<std::pair<QString, bool>>{
             {"0", true}, {"13", true}, {" 7 ", true}, {"abc", true}, {"", true}, {"14", false}, {"-1", false}})
        EXPECT_EQ(trialBalancePeriod(text).period.has_value(), valid) << text.toStdString();
}

// The frame, driven through the trial balance's library.

TEST_F(Rn48Test, ASecondActivationReopensNothing)
{
    int previews = 0;
    const int shown = runMaintenanceForm("rn48", "Trn48_frm", [&](QWidget* form) {
        // The form fills the period from the control record's current period, which is 3 on the
        // fixture company.
        EXPECT_EQ(child<QLineEdit>(form, "Period")->text(), "3");
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "From_account"));
        child<QLineEdit>(form, "Period")->setText("2");
        child<QLineEdit>(form, "From_account")->setText("1200");
        // Closes each preview as soon as it shows, counting it.
        ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
            ++previews;
            window->close();
        });
        child<QPushButton>(form, "Button2")->click();
        // A second activation must keep the edited selection rather than fill it again from the
        // control record.
        activate(form);
        EXPECT_EQ(child<QLineEdit>(form, "Period")->text(), "2");
        EXPECT_EQ(child<QLineEdit>(form, "From_account")->text(), "1200");
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(previews, 1);
}

TEST_F(Rn48Test, F2WithTheLookupCancelledLeavesTheFieldAndChosenFillsIt)
{
    runMaintenanceForm("rn48", "Trn48_frm", [&](QWidget* form) {
        auto* from = child<QLineEdit>(form, "From_account");
        from->setFocus();
        from->setText("1200");
        {
            // The hook is scoped so only the F2 lookup is cancelled; the second lookup below gets
            // its own hook.
            ui::WindowShownHook cancel(QStringLiteral("PickRowDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "Cancel_btn")->click(); });
            QTest::keyClick(from, Qt::Key_F2);
            EXPECT_EQ(cancel.timesRun(), 1);
        }
        EXPECT_EQ(from->text(), "1200");
        EXPECT_EQ(form->focusWidget(), from);
        {
            ui::WindowShownHook choose(QStringLiteral("PickRowDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
            // The To field's search button opens the same lookup; OK takes the first account of
            // the list, and that field then holds the focus.
            child<QAbstractButton>(form, "Search_btn2")->click();
            EXPECT_EQ(choose.timesRun(), 1);
        }
        EXPECT_EQ(child<QLineEdit>(form, "To_Account")->text(), "1010"); // the first account of the list
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "To_Account"));
    });
}

TEST_F(Rn48Test, EnterOnTheLastEntryControlWrapsToTheFirstAndNeverStopsOnAButton)
{
    runMaintenanceForm("rn48", "Trn48_frm", [&](QWidget* form) {
        // PrintDialog is the last entry control: Return from it wraps to the first field, and Up
        // steps back again without stopping on a button.
        auto* printDialog = child<QCheckBox>(form, "PrintDialog");
        printDialog->setFocus();
        QTest::keyClick(printDialog, Qt::Key_Return);
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "From_account"));
        QTest::keyClick(form->focusWidget(), Qt::Key_Up);
        EXPECT_EQ(form->focusWidget(), printDialog);
        QTest::keyClick(printDialog, Qt::Key_Up);
        EXPECT_EQ(form->focusWidget(), child<QCheckBox>(form, "Zero_accounts"));
    });
}

// Without a printer on the machine, Print offers a PDF file instead: the printed trial balance.
TEST_F(Rn48Test, PrintWithoutThePrintDialogPrintsTheSelection)
{
    // With a printer present, Print would not offer a PDF file, so the test would have nothing to
    // read.
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    ui::ScriptedResponder responder;
    // The scripted responder answers the file prompt with this path.
    responder.thenFile(folder.filePath("printed.pdf"));
    runMaintenanceForm("rn48", "Trn48_frm", [&](QWidget* form) {
        // Unchecked so Button1 prints at once instead of going through the print dialog.
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        child<QLineEdit>(form, "To_Account")->setText("1200");
        child<QPushButton>(form, "Button1")->click();
    });
    // Simplified so the columns compare as single-spaced words.
    const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
    EXPECT_TRUE(text.contains("1200 Accounts receivable 575.00 0.00 1,075.00 0.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("GST/HST"));
}

TEST_F(Rn48Test, APeriodOutsideTheYearIsRefusedWhenLeftTowardsPrint)
{
    // Collects the dialogs the form asks for; they are checked once the form has closed.
    ui::ScriptedResponder responder;
    runMaintenanceForm("rn48", "Trn48_frm", [&](QWidget* form) {
        auto* period = child<QLineEdit>(form, "Period");
        period->setFocus();
        period->setText("14");
        // Moving the focus to Print leaves the period towards something other than Exit or Help,
        // which refuses 14.
        child<QPushButton>(form, "Button1")->setFocus();
        // The message comes once the event loop runs again, after the focus change has finished.
        kit::test::settle(); // told once the focus is back, not from inside the move
        EXPECT_EQ(QApplication::focusWidget(), period);
        // The refused text is selected in the field when the focus returns.
        EXPECT_EQ(period->selectedText(), "14");
        period->setText("14");
        // Exit carries tag 13, so leaving with 14 again asks nothing, and only one message is
        // recorded.
        child<QPushButton>(form, "Exit_btn")->setFocus(); // Exit may be reached with any period
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "Not a valid period number.");
    EXPECT_FALSE(responder.requests()[0].duringFocusChange);
}

// Period 14 passes only when the field is left towards Exit or Help; a print that follows then uses
// the year's end in both pairs. Left straight towards Print it is refused once and nothing prints.
TEST_F(Rn48Test, PeriodFourteenLeftTowardsHelpPrintsTheYearsEndLeftTowardsPrintIsRefusedOnce)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    struct Case {
        const char* passing; // the button the focus goes to first; none: straight to Print
        bool prints;
    };
    // Help and Exit carry tag 13, so leaving the period towards them skips the check, and the
    // click on Print then finds the focus off the period. Straight towards Print, the refusal is
    // shown once, the focus comes back to the period and nothing prints.
    for (const Case c : {Case{"Help_btn", true}, Case{"Exit_btn", true}, Case{nullptr, false}}) {
        const QString label = c.passing ? c.passing : "Print";
        QTemporaryDir folder;
        ui::ScriptedResponder responder;
        responder.thenFile(folder.filePath("printed.pdf"));
        runMaintenanceForm("rn48", "Trn48_frm", [&](QWidget* form) {
            child<QCheckBox>(form, "PrintDialog")->setChecked(false);
            child<QLineEdit>(form, "From_account")->setText("2200");
            child<QLineEdit>(form, "To_Account")->setText("2200");
            auto* period = child<QLineEdit>(form, "Period");
            // Typed rather than set, so the field is edited as a user would edit it.
            typeInto(period, "14");
            if (c.passing)
                child<QPushButton>(form, c.passing)->setFocus();
            QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
            kit::test::settle();
            if (!c.prints) {
                EXPECT_EQ(QApplication::focusWidget(), period) << label.toStdString();
            }
        });
        // Only message dialogs are counted; the file prompt answered by the responder is another
        // kind.
        const auto messages = std::count_if(responder.requests().begin(), responder.requests().end(),
                                            [](const ui::DialogRequest& r) { return r.kind == ui::DialogRequest::Kind::Message; });
        EXPECT_EQ(messages, c.prints ? 0 : 1) << label.toStdString();
        // The file is written only when the print went through.
        ASSERT_EQ(QFileInfo::exists(folder.filePath("printed.pdf")), c.prints) << label.toStdString();
        if (!c.prints)
            continue;
        const QString text = pdfText(folder.filePath("printed.pdf")).simplified();
        // The heading shows 14 as typed, while the figures are the year's end in both pairs.
        EXPECT_TRUE(text.contains("Period : 14")) << text.toStdString();
        EXPECT_TRUE(text.contains("2200 QST payable 0.00 250.00 0.00 250.00")) << text.toStdString();
    }
}

} // namespace
} // namespace tamdesk::gl::test
