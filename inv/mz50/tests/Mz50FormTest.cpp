// The purge of the invoice history driven through its loaded library: a typed date and the
// completion dialog, a text that is not a date replaced by today's date without purging, the date
// reset to today when the field is entered, and the captions in both languages.
#include "LedgerFixture.h"
#include "kit/ModuleForm.h"
#include "Typing.h"

#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tamdesk::inv::test {
namespace {

using tamdesk::test::child;
using tamdesk::test::RowValues;

// Fixture data: five history invoices of doc code 1, one line each, with the clock held at a known
// day.
class Mz50FormTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        // 1001 falls before 1002 by one day, 1003 has no date, 1004 falls on the fixed today and
        // 1005 one day after it.
        const std::pair<const char*, std::optional<db::Date>> history[] = {
            {"1001", db::Date(2024, 6, 30)}, {"1002", db::Date(2024, 7, 1)}, {"1003", std::nullopt},
            {"1004", db::Date(2025, 1, 31)}, {"1005", db::Date(2025, 2, 1)}};
        for (const auto& [invoice, date] : history) {
            RowValues header{{"Fahdra_doc", "1"}, {"Fahdra_invoice", invoice}};
            // 1003 gets no Fahdra_date; the purge up to 30/06/2024 removes it along with 1001.
            if (date)
                header["Fahdra_date"] = *date;
            insertRow(company(), "fahdra", header);
            insertRow(company(), "fadeta", {{"Fadeta_doc", "1"}, {"Fadeta_invoice", invoice}, {"Fadeta_desc", "Widget"}});
        }
        // Holding the clock makes today 31/01/2025 in every test; TearDown releases it.
        ui::Clock::set(QDateTime(QDate(2025, 1, 31), QTime(17, 0)));
    }
    void TearDown() override
    {
        ui::Clock::release();
        LedgerFixture::TearDown();
    }

    // Runs the module once with the same hook scheme as the mz47 fixture; returns 1 when the form
    // showed once.
    int run(const std::function<void(QWidget*)>& act)
    {
        ui::WindowShownHook hook("Tmz50_frm", [&](QWidget* form) {
            tamdesk::test::activate(form);
            act(form);
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
        runModule("mz50");
        return hook.timesRun();
    }
    std::vector<std::string> history() const
    {
        std::vector<std::string> numbers;
        // Invoice numbers of the headers left, in key order.
        for (const RowValues& row : table("fahdra"))
            numbers.push_back(row.at("Fahdra_invoice").toText());
        return numbers;
    }
    std::vector<std::string> historyLines() const
    {
        std::vector<std::string> numbers;
        for (const RowValues& row : table("fadeta"))
            numbers.push_back(row.at("Fadeta_invoice").toText());
        return numbers;
    }
    static void press(QWidget* form)
    {
        // The mouse click also takes focus from the date field, so its exit handler runs within
        // the same press.
        QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
        kit::test::settle();
    }
    static void snapshot(QWidget* form, const char* language)
    {
        if (const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !folder.isEmpty())
            form->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(form->objectName(), language)));
    }
};

TEST_F(Mz50FormTest, TheHistoryUpToTheTypedDateIsPurgedAndTheCompletionDialogEndsTheModule)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    EXPECT_EQ(run([](QWidget* form) {
                  auto* date = child<QLineEdit>(form, "TamborelMaskEdit1");
                  EXPECT_EQ(QApplication::focusWidget(), date);
                  // activateModule put the fixed today in the field.
                  EXPECT_EQ(date->text(), "31/01/2025");
                  kit::test::typeInto(date, "30/06/2024");
                  press(form);
                  EXPECT_FALSE(form->isVisible());
              }),
              1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "The procedure is finished.");
    // 1001 falls on the date and 1003 has none; both go with their lines.
    EXPECT_EQ(history(), (std::vector<std::string>{"1002", "1004", "1005"}));
    EXPECT_EQ(historyLines(), (std::vector<std::string>{"1002", "1004", "1005"}));
}

// "31/02/2024" is no date: leaving the field for the button puts today's date in its place, says
// nothing and purges nothing; the next press purges up to today.
TEST_F(Mz50FormTest, ATextThatIsNotADateBecomesTodayAndThatPressPurgesNothing)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    run([&](QWidget* form) {
        auto* date = child<QLineEdit>(form, "TamborelMaskEdit1");
        // February has no 31st, so typedDate rejects the text.
        kit::test::typeInto(date, "31/02/2024");
        press(form);
        EXPECT_TRUE(form->isVisible());
        // Today replaced the text and the press that caused it was dropped.
        EXPECT_EQ(date->text(), "31/01/2025");
        EXPECT_TRUE(responder.requests().empty());
        EXPECT_EQ(history().size(), 5u);

        // This press sees no replacement, purges up to 31/01/2025 and ends the module, leaving
        // only 1005, dated after it.
        press(form);
        EXPECT_FALSE(form->isVisible());
    });
    // The one request is the completion dialog.
    EXPECT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(history(), (std::vector<std::string>{"1005"}));
}

// Leaving by Tab shows today's date in place of the text; a press of the button afterwards purges.
TEST_F(Mz50FormTest, AfterTheReplacedDateWasSeenThePressPurges)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    run([&](QWidget* form) {
        auto* date = child<QLineEdit>(form, "TamborelMaskEdit1");
        // The blank mask is a null value, which counts as no date.
        kit::test::typeInto(date, "  /  /    ");
        // Tab moves focus to the button in its own event, so the replacement flag is cleared
        // before the press comes.
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(date->text(), "31/01/2025");
        EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(form, "Button1"));
        press(form);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(history(), (std::vector<std::string>{"1005"}));
}

TEST_F(Mz50FormTest, EnteringTheFieldAgainShowsTodaysDate)
{
    run([&](QWidget* form) {
        auto* date = child<QLineEdit>(form, "TamborelMaskEdit1");
        kit::test::typeInto(date, "30/06/2024");
        kit::test::pressKey(Qt::Key_Tab);
        // A valid date is kept when the field is left.
        EXPECT_EQ(date->text(), "30/06/2024");
        // Clicking back into the field fires entered, which resets it to today.
        QTest::mouseClick(date, Qt::LeftButton);
        kit::test::settle();
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_EQ(date->text(), "31/01/2025");
    });
    // Nothing was pressed, so nothing is purged.
    EXPECT_EQ(history().size(), 5u);
}

TEST_F(Mz50FormTest, CaptionsInBothLanguages)
{
    link.Link_language = 21062;
    run([](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Épuration de l'historique des factures");
        EXPECT_EQ(static_cast<kit::TModuleForm*>(form)->helpContext(), 510);
        EXPECT_EQ(child<QLabel>(form, "Label1")->text(), "Épurer jusqu'à cette date");
        EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), "Effectuer l'épuration");
        // The exit caption comes from kit::exitCaption.
        EXPECT_EQ(child<QPushButton>(form, "Exit_btn")->text(), "Quitter");
        EXPECT_EQ(child<QLabel>(form, "Memo1")->text(),
                  "Cette option est utilisée pour épurer les factures du \nregistre de l'historique dont la date est "
                  "égale ou inférieure \na celle indiquée ci-dessous.");
        snapshot(form, "fr");
    });
    link.Link_language = 10;
    run([](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Purge invoice history");
        EXPECT_EQ(child<QLabel>(form, "Label1")->text(), "Delete up to this date");
        EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), "Proceed with deletion");
        // Only the start is checked; the full English text holds line breaks.
        EXPECT_TRUE(child<QLabel>(form, "Memo1")->text().startsWith("This program deletes all of the invoices"));
        snapshot(form, "en");
    });
}

} // namespace
} // namespace tamdesk::inv::test
