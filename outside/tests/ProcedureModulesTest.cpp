// The outside option modules through their libraries, started as the launcher starts them, on a
// 12-period company made by the installer tool.
#include "LookupFixture.h"

#include "kit/ModuleLoader.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <vector>

namespace tamdesk::outside::test {
namespace {

using l10n::MsgButton;
using Status = kit::LaunchResult::Status;

// Adds to the lookup fixture a way to start an option and drive its form, plus direct reads and
// locked writes of the company's control record (key 1), used to check the results outside the
// module.
class ProcedureModules : public LookupFixture {
protected:
    // Starts the option; `act` runs inside its form, which is closed afterwards if still open.
    void run(const char* code, const char* formName, const std::function<void(QWidget*)>& act)
    {
        // `act` runs first, and the form is closed with Exit_btn only if `act` left it open, so
        // every run ends with the form closed.
        ui::WindowShownHook hook(formName, [&](QWidget* form) {
            act(form);
            if (form->isVisible())
                click(form, "Exit_btn");
        });
        const auto result = kit::ModuleLoader().run(code, link);
        EXPECT_EQ(result.status, Status::Done) << result.message;
        // The hook must have fired once, which shows that `act` really ran inside the form.
        EXPECT_EQ(hook.timesRun(), 1) << code;
    }
    // An ASSERT in this void helper returns from the helper only, not from the test, though the
    // failure is still recorded.
    static void click(QWidget* form, const char* button)
    {
        auto* found = form->findChild<QAbstractButton*>(button);
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    static void proceed(QWidget* form) { click(form, "Proceed_btn"); }

    // Sets the ledger's period as another workstation does: under its lock on the control record.
    void setLedgerPeriod(int period) const
    {
        // A separate Owner and connection stand for the other workstation, and the update is made
        // while `lock` is held.
        db::Owner otherWorkstation;
        db::Database other(otherWorkstation, companyFolder());
        other.open();
        db::Table ctrl(other, "ctrl");
        const std::int64_t id = ctrl.readByKey({db::Value(1)})->id;
        const auto lock = other.lockRecord("ctrl", id);
        ctrl.update(id, {{ctrl.fieldIndex("Ctrl_gl_period"), period}});
    }

    // Opens a fresh connection for each call. A missing record fails the check and yields an empty
    // Value.
    db::Value control(const char* field) const
    {
        db::Owner owner;
        db::Database database(owner, companyFolder());
        database.open();
        db::Table ctrl(database, "ctrl");
        const auto row = ctrl.readByKey({db::Value(1)});
        EXPECT_TRUE(row.has_value());
        return row ? row->values[size_t(ctrl.fieldIndex(field))] : db::Value();
    }
};

// Fourteen Ok answers: eleven questions for months 1 to 11, a warning on the twelfth run because
// the period is already 12, and one question for each year end. Afterwards the ledger stays at 12
// with its end-of-month flag false, both year-end flags are set, and the receivables period is
// back at 1.
TEST_F(ProcedureModules, TwelveMonthEndsAndBothYearEndsLeaveTheLedgerReadyForItsYearEnd)
{
    ui::ScriptedResponder responder;
    for (int answer = 0; answer < 14; ++answer)
        responder.thenButton(MsgButton::Ok);
    for (int month = 1; month <= 12; ++month)
        run("rn53", "Trn53_frm", proceed);
    run("dw52", "Tdw52_frm", proceed);
    run("kv52", "Tkv52_frm", proceed);

    const auto& asked = responder.requests();
    ASSERT_EQ(asked.size(), 14u);
    EXPECT_EQ(asked[0].text, "Close period 1 and move the general ledger to period 2?");
    EXPECT_EQ(asked[10].text, "Close period 11 and move the general ledger to period 12?");
    EXPECT_EQ(asked[11].type, ui::DialogType::Warning);
    EXPECT_EQ(asked[11].text, "The general ledger is already at the last period of the year (12).");
    EXPECT_EQ(asked[12].text, "Do the end of year of accounts receivable?");
    EXPECT_EQ(asked[13].text, "Do the end of year of accounts payable?");

    EXPECT_EQ(control("Ctrl_gl_period"), db::Value(12));
    EXPECT_EQ(control("Ctrl_periods"), db::Value(12));
    EXPECT_EQ(control("Ctrl_eom_ar"), db::Value(true));
    EXPECT_EQ(control("Ctrl_eom_ap"), db::Value(true));
    EXPECT_EQ(control("Ctrl_ar_period"), db::Value(1));
    EXPECT_EQ(control("Ctrl_eom_gl"), db::Value(false));
}

// The first run does the receivables year end. The second shows the done memo and, on Proceed,
// gives only the refusal, so the two requests are the first question and that refusal.
TEST_F(ProcedureModules, AnEndOfYearAlreadyDoneIsRefusedWithoutAsking)
{
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Ok).thenButton(MsgButton::Ok);
    run("dw52", "Tdw52_frm", proceed);
    QString memo;
    run("dw52", "Tdw52_frm", [&](QWidget* form) {
        memo = form->findChild<QLabel*>("Memo1")->text();
        proceed(form);
    });
    EXPECT_EQ(memo, "The end of year of accounts receivable has been done.");
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[1].text, "The end of year of accounts receivable has already been done.");
}

TEST_F(ProcedureModules, DecliningTheConfirmationInFrenchChangesNothing)
{
    link.Link_language = 21062;
    ui::ScriptedResponder responder;
    // Cancel on the French confirmation must leave the period at 1.
    responder.thenButton(MsgButton::Cancel);
    QString caption;
    run("rn53", "Trn53_frm", [&](QWidget* form) {
        caption = form->windowTitle();
        proceed(form);
    });
    EXPECT_EQ(caption, "Fin de mois du grand livre");
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "Fermer la période 1 et passer le grand livre à la période 2?");
    EXPECT_EQ(control("Ctrl_gl_period"), db::Value(1));
}

TEST_F(ProcedureModules, TheEndOfMonthWaitsForTheUnpostedJournalEntriesOfThePeriodAndNamesHowMany)
{
    {
        // Scoped so that this connection is gone before the module runs. Two unposted entries go
        // in period 1 and one in period 2, and the refusal counts only the two of period 1.
        db::Owner owner;
        db::Database company(owner, companyFolder());
        company.open();
        db::Table headers(company, "jglh");
        for (const auto& [period, reference] : {std::pair{1, "JE-1"}, {1, "JE-2"}, {2, "JE-3"}})
            headers.insert({period, reference, db::Date(2024, 1, 31), "0- Regular", db::Money(), db::Money(), ""});
    }
    const struct {
        int language;
        QString refusal;
    } cases[] = {
        {10, "Period 1 still holds 2 unposted general journal entries. Post the general journal before the end of "
             "month."},
        {21062, "La période 1 contient encore 2 écritures de journal général non mises à jour. Faites la mise à "
                "jour du journal général avant la fin de mois."},
    };
    // Each language gets its own responder and run. The form stays open after the refusal, and the
    // period stays at 1.
    for (const auto& c : cases) {
        link.Link_language = c.language;
        ui::ScriptedResponder responder;
        responder.thenButton(MsgButton::Ok);
        bool stillOpen = false;
        run("rn53", "Trn53_frm", [&](QWidget* form) {
            proceed(form);
            stillOpen = form->isVisible();
        });
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Warning);
        EXPECT_EQ(responder.requests()[0].text, c.refusal);
        EXPECT_EQ(control("Ctrl_gl_period"), db::Value(1));
    }
}

TEST_F(ProcedureModules, AControlRecordHeldElsewhereIsWaitedForAndAbandoningWritesNothing)
{
    // The control record is locked from another owner for the whole test. The Ok confirms, the No
    // stops waiting for the lock, and the period must stay at 1.
    db::Owner otherWorkstation;
    db::Database held(otherWorkstation, companyFolder());
    held.open();
    const auto lock = held.lockRecord("ctrl", db::Table(held, "ctrl").readByKey({db::Value(1)})->id);
    ui::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(12, 0)));
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Ok).thenButton(MsgButton::No); // proceed; then stop waiting
    bool stillOpen = false;
    run("rn53", "Trn53_frm", [&](QWidget* form) {
        proceed(form);
        stillOpen = form->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(control("Ctrl_gl_period"), db::Value(1));
}

// Answers from its script; when the dialog numbered `at` (from 0) comes, first lets `meanwhile` run.
class ResponderWithInterlude : public ui::ScriptedResponder {
public:
    // `meanwhile` runs before the base class gives its answer, so it acts while the dialog is
    // still pending.
    ResponderWithInterlude(size_t at, std::function<void()> meanwhile) : at_(at), meanwhile_(std::move(meanwhile)) {}
    ui::DialogAnswer answer(const ui::DialogRequest& request) override
    {
        if (requests().size() == at_ && meanwhile_)
            meanwhile_();
        return ScriptedResponder::answer(request);
    }

private:
    size_t at_;
    // May be empty, and then the responder behaves as a plain ScriptedResponder.
    std::function<void()> meanwhile_;
};

// In both cases another workstation moves the ledger from 1 to 2 after the window has shown period
// 1. Either this happens before Proceed, and the module warns without asking, or it happens during
// the question, and the module asks and then warns. The period ends at 2, not 3, and the memo then
// shows 2.
TEST_F(ProcedureModules, AnEndOfMonthRunElsewhereSinceTheWindowOpenedIsSaidAndTheWindowChangesNothing)
{
    const struct {
        const char* name;
        int language;
        bool duringTheQuestion; // else before Proceed is pressed
        std::vector<QString> asked;
    } cases[] = {
        {"before Proceed", 10, false,
         {"Another workstation has changed the period of this module since this window was opened.  The end of month "
          "has changed nothing."}},
        {"while the question is asked", 21062, true,
         {"Fermer la période 1 et passer le grand livre à la période 2?",
          "Un autre poste a changé la période de ce module depuis l'ouverture de cette fenêtre.  La fin de mois n'a "
          "rien changé."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset to 1 on each pass, because the previous pass left it at 2.
        setLedgerPeriod(1);
        // Another workstation's end of month, from period 1 as well.
        const auto otherEndOfMonth = [this] { setLedgerPeriod(2); };
        link.Link_language = c.language;
        // A null function in the first case turns the interlude off, and the change is made inside
        // `act` instead.
        ResponderWithInterlude responder(0, c.duringTheQuestion ? std::function<void()>(otherEndOfMonth) : nullptr);
        responder.thenButton(MsgButton::Ok).thenButton(MsgButton::Ok);
        QString shown, after;
        bool stillOpen = false;
        run("rn53", "Trn53_frm", [&](QWidget* form) {
            auto* memo = form->findChild<QLabel*>("Memo1");
            shown = memo->text();
            if (!c.duringTheQuestion)
                otherEndOfMonth();
            proceed(form);
            stillOpen = form->isVisible();
            after = memo->text();
        });
        EXPECT_TRUE(stillOpen);
        std::vector<QString> asked;
        for (const auto& request : responder.requests())
            asked.push_back(request.text);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(responder.requests().back().type, ui::DialogType::Warning);
        EXPECT_EQ(shown, c.language == 10 ? "The general ledger is at period 1 of 12."
                                          : "Le grand livre est à la période 1 de 12.");
        EXPECT_EQ(after, c.language == 10 ? "The general ledger is at period 2 of 12."
                                          : "Le grand livre est à la période 2 de 12.");
        EXPECT_EQ(control("Ctrl_gl_period"), db::Value(2));
    }
}

TEST_F(ProcedureModules, CompanyListShowsEveryCompanyOfTheDataRoot)
{
    // Company 1 already exists, and company 2 is added. The grid must list both, code then name,
    // in that order.
    insertRow(dataRoot(), "comp", {{"Comp_Code", 2}, {"Comp_Name", "Second company"}});
    QStringList shown;
    run("hx47", "Thx47_frm", [&](QWidget* form) {
        auto* grid = form->findChild<QTableWidget*>("Companies_grid");
        ASSERT_NE(grid, nullptr);
        for (int row = 0; row < grid->rowCount(); ++row)
            shown << grid->item(row, 0)->text() + " " + grid->item(row, 1)->text();
    });
    EXPECT_EQ(shown, (QStringList{"1 Test company", "2 Second company"}));
}

} // namespace
} // namespace tamdesk::outside::test
