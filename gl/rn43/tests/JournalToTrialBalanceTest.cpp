// A new user's first day: three journal entries of two and three lines typed key by key into the
// entry module (the window shown and painted between keys), posted by the posting module with Enter
// on its Update button, and read back from the trial balance's printed pages.
#include "LedgerFixture.h"
#include "LinesTyping.h"
#include "ReportText.h"
#include "TrialBalance.h"
#include "Typing.h"

#include "kit/DBNavigator.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QPushButton>
#include <QToolButton>

namespace tamdesk::gl::test {
namespace {

using Button = kit::TDBNavigator::Button;
using tamdesk::test::child;

// One line as addLine types it: the account's keys, the grid field whose cell takes the amount,
// and the amount's keys.
struct Line {
    const char* account;
    const char* side; // "Jgld_debit" or "Jgld_credit"
    const char* amount;
};
// An entry: the reference typed into the header, and its lines in the order they are typed.
struct Entry {
    const char* reference;
    std::vector<Line> lines;
};

// Uses LedgerFixture's company books; SetUp fixes the current period and the clock before any
// module runs.
class JournalToTrialBalance : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // The sale below debits 1200 without a client's row; this line declares that break of the
        // books, with its reason, as part of the test.
        breaksBooksOnPurpose("a sale typed as a journal entry debits the receivables control account with no "
                             "client's row, as a journal entry may");
        // The control's current period is 1, the period the entry form shows in its title and
        // stamps on each header.
        setControl({{"Ctrl_gl_period", 1}});
        // A held clock gives every new entry the same default date, 31/01/2024, on every run.
        ui::Clock::set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    }
    // The clock goes back to real time, so later tests are not held at this date.
    void TearDown() override { ui::Clock::release(); }

    // The button's click() needs no mouse; settle() then lets the events it queued run before the
    // next step.
    static void click(QWidget* form, const char* navigator, Button button)
    {
        child<kit::TDBNavigator>(form, navigator)->button(button)->click();
        kit::test::settle();
    }

    // For each entry: Insert on the header navigator, the reference typed and left by Tab so its
    // checks run, each line added with "+", then Post. All the entries are typed in one run of the
    // form.
    void typeEntries(const std::vector<Entry>& entries)
    {
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         for (const Entry& entry : entries) {
                                             click(form, "DBNavigator1", Button::Insert);
                                             kit::test::typeInto(child<QWidget>(form, "reference"), entry.reference);
                                             kit::test::pressKey(Qt::Key_Tab);
                                             for (const Line& line : entry.lines)
                                                 addLine(form, line.account, line.side, line.amount);
                                             click(form, "DBNavigator1", Button::Post);
                                         }
                                     }),
                  1);
    }

    // The hook fires when the posting form shows. Enter runs its Update button, and if the form is
    // still up afterwards, Exit closes it so that runModule can return.
    void postWithEnter()
    {
        ui::WindowShownHook hook("Trn45_frm", [](QWidget* form) {
            tamdesk::test::activate(form);
            kit::test::pressKey(Qt::Key_Return);
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
        runModule("rn45");
        ASSERT_EQ(hook.timesRun(), 1);
    }
};

// In this trace, 1010 takes the 10,000 capital debit less the 2,500 rent credit, for 7,500 net.
// The sale's 28,750 debit equals the 25,000 of sales plus the 3,750 of tax collected.
TEST_F(JournalToTrialBalance, TypedEntriesArePostedAndShownInTheTrialBalance)
{
    ui::ScriptedResponder responder;
    // A single answer is queued, for the one message the posting shows when it is done.
    responder.thenButton(l10n::MsgButton::Ok); // the posting's "finished"
    typeEntries({
        {"RENT-01", {{"5200", "Jgld_debit", "2500"}, {"1010", "Jgld_credit", "2500"}}},
        {"SALE-01", {{"1200", "Jgld_debit", "28750"}, {"4000", "Jgld_credit", "25000"}, {"2310", "Jgld_credit", "3750"}}},
        {"CAP-01", {{"1010", "Jgld_debit", "10000"}, {"3000", "Jgld_credit", "10000"}}},
    });
    // Three headers and 2 + 3 + 2 = 7 lines are stored before posting.
    ASSERT_EQ(table("jglh").size(), 3u);
    ASSERT_EQ(table("jgld").size(), 7u);
    postWithEnter();
    // Exactly one message is expected; if more came, the first is printed to show what went wrong.
    ASSERT_EQ(responder.requests().size(), 1u) << responder.requests()[0].text.toStdString();
    EXPECT_EQ(responder.requests()[0].text, "The procedure is finished.");
    // Posting clears the journal's headers once they are in the books.
    EXPECT_TRUE(table("jglh").empty());

    // The trial balance reads the company's books on a connection of its own, apart from the
    // modules' connections.
    db::Owner owner;
    db::Database books(owner, company());
    books.open();
    auto document = buildTrialBalance(books, {"", "", "1", false}, {"Test company", "ADMIN"});
    const auto printed = exporting::test::printedText(document->report);
    // Each account line shows a net balance, so the totals line reads 38,750.00 on each side. That
    // is 7,500 + 28,750 + 2,500 on the debit side and 3,750 + 10,000 + 25,000 on the credit side,
    // though 41,250.00 was typed on each side.
    for (const char* line : {"1010 Bank - operating account 7,500.00 0.00 7,500.00 0.00",
                             "1200 Accounts receivable 28,750.00 0.00 28,750.00 0.00",
                             "2310 GST/HST collected 0.00 3,750.00 0.00 3,750.00",
                             "3000 Share capital 0.00 10,000.00 0.00 10,000.00",
                             "4000 Sales 0.00 25,000.00 0.00 25,000.00", "5200 Rent 2,500.00 0.00 2,500.00 0.00",
                             "$38,750.00 $38,750.00 $38,750.00 $38,750.00"})
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
}

} // namespace
} // namespace tamdesk::gl::test
