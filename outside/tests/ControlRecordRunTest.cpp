// The outside period-end steps' run on the control record of company 1 as the installer makes it
// (period 1 of 12), in a folder and on the test server: a run goes on only from the period its
// window showed, checks the record again under its lock, and changes nothing when it cannot run.
#include "outside/common/ControlRecordRun.h"
#include "outside/common/EndOfYearFlag.h"
#include "outside/common/LedgerEndOfMonth.h"

#include "kit/core/LockWait.h"
#include "kit/core/PeriodMoved.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "ModuleFixture.h"

#include <functional>
#include <optional>

namespace tamdesk::outside::test {
namespace {

// Another workstation on the same company: its own owner and connection.
class Workstation {
public:
    explicit Workstation(const std::filesystem::path& company) : database_(owner_, company) { database_.open(); }

    db::Database& database() { return database_; }
    std::int64_t controlId() { return db::Table(database_, "ctrl").readByKey({db::Value(1)})->id; }
    db::RecordLock holdControl() { return database_.lockRecord("ctrl", controlId()); }
    // Sets a field of the control record under the record's lock, as a step of its own would.
    void setControl(const char* field, const db::Value& value)
    {
        const db::RecordLock lock = holdControl();
        db::Table ctrl(database_, "ctrl");
        ctrl.update(controlId(), {{ctrl.fieldIndex(field), value}});
    }
    db::Value control(const char* field)
    {
        db::Table ctrl(database_, "ctrl");
        return ctrl.readByKey({db::Value(1)})->values[size_t(ctrl.fieldIndex(field))];
    }

private:
    db::Owner owner_;
    db::Database database_;
};

// A wait whose first pause is where another workstation finishes what it held the record for.
class WaitWhileOtherFinishes : public kitcore::LockWait {
public:
    explicit WaitWhileOtherFinishes(std::function<void()> finish) : finish_(std::move(finish)) {}
    int pauses = 0;

protected:
    std::int64_t nowMs() override { return 0; }
    void pause(int) override
    {
        if (pauses++ == 0)
            finish_();
    }
    bool keepWaiting() override { return false; }

private:
    std::function<void()> finish_;
};

class ControlRecordRunTest : public tamdesk::test::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }

    // The step's run on a workstation of its own, from the period `shown`.
    StepResult run(const ControlRecordStep& step, std::optional<int> shown, kitcore::LockWait& wait)
    {
        Workstation workstation(companyFolder(1));
        return runControlRecordStep(workstation.database(), step, shown, wait);
    }
    StepResult run(const ControlRecordStep& step, std::optional<int> shown)
    {
        kitcore::ScriptedLockWait wait;
        return run(step, shown, wait);
    }
    db::Value control(const char* field) { return Workstation(companyFolder(1)).control(field); }
};

TEST_F(ControlRecordRunTest, TwoEndsOfMonthFromOneShownPeriodMoveItOnceAndTheSecondSaysSo)
{
    const StepResult first = run(ledgerEndOfMonth(), 1);
    EXPECT_EQ(first.outcome, StepOutcome::Done);
    EXPECT_EQ(control("Ctrl_gl_period"), db::Value(2));

    const StepResult second = run(ledgerEndOfMonth(), 1);
    EXPECT_EQ(second.outcome, StepOutcome::PeriodChanged);
    EXPECT_EQ(second.message, "Another workstation has changed the period of this module since this window was "
                              "opened.  The end of month has changed nothing.");
    EXPECT_EQ(control("Ctrl_gl_period"), db::Value(2));

    // A window opened on the period as it now stands goes on from it.
    EXPECT_EQ(run(ledgerEndOfMonth(), 2).outcome, StepOutcome::Done);
    EXPECT_EQ(control("Ctrl_gl_period"), db::Value(3));
}

TEST_F(ControlRecordRunTest, ThePeriodIsReadAgainOnceTheOtherWorkstationLetsTheRecordGo)
{
    // Both windows showed period 1; the other workstation holds the record while it moves it on.
    Workstation other(companyFolder(1));
    std::optional<db::RecordLock> held = other.holdControl();
    WaitWhileOtherFinishes wait([&] {
        db::Table ctrl(other.database(), "ctrl");
        ctrl.update(other.controlId(), {{ctrl.fieldIndex("Ctrl_gl_period"), 2}});
        held.reset();
    });
    const StepResult result = run(ledgerEndOfMonth(), 1, wait);
    EXPECT_GE(wait.pauses, 1);
    EXPECT_EQ(result.outcome, StepOutcome::PeriodChanged);
    EXPECT_EQ(control("Ctrl_gl_period"), db::Value(2));
}

TEST_F(ControlRecordRunTest, WhatTheRecordHoldsUnderTheLockRefusesTheStepAndNothingChanges)
{
    struct Case {
        const char* name;
        std::function<void(Workstation&)> before; // what another workstation did since the window showed
        ControlRecordStep step;
        std::optional<int> shown;
        StepOutcome outcome;
        QString message;
        const char* field;
        db::Value stays;
    };
    const Case cases[] = {
        {"the ledger already at its last period",
         [](Workstation& other) { other.setControl("Ctrl_gl_period", 12); }, ledgerEndOfMonth(), 12,
         StepOutcome::Refused, "The general ledger is already at the last period of the year (12).", "Ctrl_gl_period",
         12},
        {"an end of year another workstation has done",
         [](Workstation& other) { other.setControl("Ctrl_eom_ar", true); },
         endOfYearStep({"Tdw52_frm", "Ctrl_eom_ar", {"Accounts receivable end of year", ""},
                        {"accounts receivable", "comptes clients"}}),
         std::nullopt, StepOutcome::Refused, "The end of year of accounts receivable has already been done.",
         "Ctrl_eom_ar", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workstation other(companyFolder(1));
        c.before(other);
        const StepResult result = run(c.step, c.shown);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(control(c.field), c.stays);
    }
}

TEST_F(ControlRecordRunTest, GivingUpOnARecordHeldElsewhereChangesNothing)
{
    Workstation other(companyFolder(1));
    const db::RecordLock held = other.holdControl();
    kitcore::ScriptedLockWait wait({false});
    EXPECT_EQ(run(ledgerEndOfMonth(), 1, wait).outcome, StepOutcome::OtherWorkstation);
    EXPECT_EQ(wait.questionsAsked(), 1);
    EXPECT_EQ(control("Ctrl_gl_period"), db::Value(1));
}

TEST(ControlRecordRunMessages, ThePeriodChangedInBothLanguages)
{
    EXPECT_EQ(kitcore::periodMovedMessage().in(10),
              "Another workstation has changed the period of this module since this window was opened.  The end of "
              "month has changed nothing.");
    EXPECT_EQ(kitcore::periodMovedMessage().in(21062),
              "Un autre poste a changé la période de ce module depuis l'ouverture de cette fenêtre.  La fin de mois "
              "n'a rien changé.");
}

} // namespace
} // namespace tamdesk::outside::test
