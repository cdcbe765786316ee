#pragma once
// The outside period-end procedures change the current company's control record (ctrl.DB) in one
// small step each. A step says where the record stands, why it cannot run, what it asks and which
// fields it sets; the run takes the record's lock (waiting as the lock-wait policy says), reads the
// record again under it, checks it and writes the step's fields in one short transaction, or
// changes nothing and says why. All of it without a window.
#include "l10n/Text.h"

#include "db/Value.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamdesk::db {
class Database;
class Dataset;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::outside {

using FieldSettings = std::vector<std::pair<std::string, db::Value>>;

struct ControlRecordStep {
    const char* formName; // object name of the main form
    l10n::Text caption;
    // Where the record stands, shown on the form.
    std::function<QString(const db::Dataset& ctrl)> describe;
    // Why the step cannot run on the record; empty when it can.
    std::function<QString(const db::Dataset& ctrl)> refusal;
    std::function<QString(const db::Dataset& ctrl)> question;
    // The fields the step sets, and their new values, from the record as it stands.
    std::function<FieldSettings(const db::Dataset& ctrl)> settings;
    // The period the step moves on from (none for a step that moves no period). The run goes on
    // only from the period its window showed: two runs started from one shown period would
    // otherwise move it twice.
    const char* periodField = nullptr;
};

// The period of the step as the record stands (none when the step moves no period).
std::optional<int> stepPeriod(const ControlRecordStep& step, const db::Dataset& ctrl);

enum class StepOutcome {
    Done,
    Refused,          // the record as read under its lock does not allow the step; nothing changed
    PeriodChanged,    // another workstation moved the period since the window showed it; nothing changed
    OtherWorkstation, // the user gave up waiting for the record; nothing changed
};

struct StepResult {
    StepOutcome outcome;
    QString message; // what the user is told; empty when Done or OtherWorkstation
};

// Whether the record's period is still `shownPeriod` (always when the step moves no period).
bool periodAsShown(const ControlRecordStep& step, const db::Dataset& ctrl, std::optional<int> shownPeriod);

// The step's run from the period the window showed (`shownPeriod`, as stepPeriod gave it then).
StepResult runControlRecordStep(db::Database& company, const ControlRecordStep& step, std::optional<int> shownPeriod,
                                kitcore::LockWait& wait);

// Raised when the company has no control record.
[[noreturn]] void noControlRecord();

} // namespace tamdesk::outside
