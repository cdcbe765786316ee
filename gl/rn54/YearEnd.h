#pragma once
// The year end on a company's tables, without a window. It first takes, through the lock-wait
// policy, the exclusive use of the journal tables and the write locks of the chart of accounts,
// the posted lines and the control record; then in one transaction it checks again that the year
// may close, rolls every account, empties the posted lines and sets every ledger back to period 1.
// All of it is written or none of it.
#include "l10n/Text.h"

#include <cstdint>
#include <functional>

namespace tamdesk::db {
class Database;
class Dataset;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::gl {

enum class YearEndOutcome {
    Closed,
    NotAtYearEnd,       // the ledger is not at the last period, or an end of year is missing
    NoRetainedEarnings, // the company names no retained earnings account of its chart
    OtherWorkstation,   // the user gave up waiting for another workstation
};

// What the user is told of an outcome other than Closed (the missing retained earnings account
// has a dialog of its own, whose text is the same in both languages).
l10n::Text yearEndMessage(YearEndOutcome outcome);

// Whether the year may close, as the control record `ctrl` (positioned on its row) stands.
bool yearEndMayRun(const db::Dataset& ctrl);

// The retained earnings account of a company as its row of comp.DB in the data root names it
// (0 when the company has none).
std::int64_t retainedEarningsAccount(db::Database& dataRoot, int company);

YearEndOutcome runYearEnd(db::Database& company, std::int64_t retainedEarnings, kitcore::LockWait& wait);

// For tests: called inside the transaction after each account row is written, with the number
// written so far, so a test can make the year end fail half-way. Empty in normal use.
void setAfterAccountHook(std::function<void(int accountsWritten)> hook);

} // namespace tamdesk::gl
