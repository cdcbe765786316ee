/*
 * Runs one control-record step without any window. It first reads the ctrl row to get its bookmark
 * for the lock. Then, inside one atomic posting, it reads the row again, checks the shown period
 * and the step's refusal, and writes the step's settings. Each failure comes back as a StepOutcome
 * rather than an exception, except a missing control record, which throws from either read.
 */
#include "ControlRecordRun.h"

#include "kit/core/LockSet.h"
#include "kit/core/PeriodMoved.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "core/Error.h"
#include "ui/SilentAbort.h"

namespace tamdesk::outside {

std::optional<int> stepPeriod(const ControlRecordStep& step, const db::Dataset& ctrl)
{
    if (!step.periodField)
        return std::nullopt;
    return int(ctrl.field(step.periodField).asInteger());
}

bool periodAsShown(const ControlRecordStep& step, const db::Dataset& ctrl, std::optional<int> shownPeriod)
{
    // A step without periodField gives nullopt here, and the window stored nullopt too, so the
    // comparison holds; with a period field, shown 3 against a record now at 4 gives false.
    return stepPeriod(step, ctrl) == shownPeriod;
}

void noControlRecord()
{
    throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
                             l10n::text("The company has no control record.",
                                        "La compagnie n'a pas d'enregistrement de contrôle.")
                                 .toStdString());
}

namespace {

// The control record, current on its one row.
void openControlRecord(db::Dataset& ctrl)
{
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    if (ctrl.isEmpty())
        noControlRecord();
}

} // namespace

StepResult runControlRecordStep(db::Database& company, const ControlRecordStep& step, std::optional<int> shownPeriod,
                                kitcore::LockWait& wait)
{
    // The bookmark is read in a dataset that goes out of scope at the brace, so the lock can name
    // the row before any transaction starts.
    std::int64_t id = 0;
    {
        db::Dataset ctrl(company);
        openControlRecord(ctrl);
        id = ctrl.bookmark();
    }
    kitcore::LockSet locks(company);
    locks.add("ctrl", id);
    StepResult result{StepOutcome::Done, {}};
    try {
        kitcore::postAtomically(company, locks, wait, [&] {
            // The record read again now that no other workstation can change it: what the window
            // showed may be out of date.
            db::Dataset ctrl(company);
            openControlRecord(ctrl);
            // The outcome is set again inside the body, so only this read under the lock decides
            // it; the early returns below leave the record unchanged.
            result = {StepOutcome::Done, {}};
            if (!periodAsShown(step, ctrl, shownPeriod)) {
                result = {StepOutcome::PeriodChanged, kitcore::periodMovedMessage()()};
                return;
            }
            if (QString refusal = step.refusal(ctrl); !refusal.isEmpty()) {
                result = {StepOutcome::Refused, std::move(refusal)};
                return;
            }
            db::Table table(company, "ctrl");
            db::FieldChanges changes;
            // Field names become column indexes of the ctrl table, and the update targets the
            // bookmark of the row read under the lock.
            for (auto& [field, value] : step.settings(ctrl))
                changes.emplace_back(table.fieldIndex(field), std::move(value));
            table.update(ctrl.bookmark(), changes);
        });
    } catch (const ui::SilentAbort&) {
        return {StepOutcome::OtherWorkstation, {}};
    }
    return result;
}

} // namespace tamdesk::outside
