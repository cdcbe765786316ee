#pragma once
// The end of month of a subledger, without a window. Up to a cut-off date it removes the invoices
// that are settled from the client (supplier) rows, sets every client's (supplier's) month total to
// zero, and the salesreps' too on receivables, and advances the side's period unless the year has
// reached its last period. It first takes, through the lock-wait policy, the write locks of every
// table it changes, then writes everything in one transaction: all of it or none of it.
#include "subledger/Side.h"

#include "core/DateTime.h"
#include "core/Money.h"
#include "l10n/Text.h"

#include <functional>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::subledger {

enum class MonthEndOutcome {
    Closed,
    OtherWorkstation, // the user gave up waiting for another workstation; nothing changed
    PeriodMoved,      // another workstation moved the side's period since the form showed it; nothing changed
};

// What the user is told when the month end changed nothing.
l10n::Text monthEndMessage(MonthEndOutcome outcome);

// The sum by which an invoice's rows settle it: receivables round each row to cents first (halves
// away from zero), payables add the amounts as they stand.
db::Money settlingSum(Side side, const std::vector<db::Money>& amounts);

// The period after a month end: one more, up to the number of periods of the year.
int periodAfterMonthEnd(int period, int periods);

// Whether the side stands at the last period of its year (the end of year is due).
bool atEndOfYear(int period, int periods);

// The side's period in the control record as it stands; 0 for a company without one.
int sidePeriod(db::Database& company, Side side);

// `shownPeriod` is the side's period as the form showed it (sidePeriod when it opened): the run
// reads the period again under its locks and changes nothing when it is another one, so two month
// ends started at once close one month, not two.
MonthEndOutcome runMonthEnd(db::Database& company, Side side, db::Date cutOff, int shownPeriod,
                            kitcore::LockWait& wait);

// For tests: called inside the transaction after each row written or deleted, with the number so
// far, so a test can make the month end fail half-way. Empty in normal use.
void setAfterMonthEndWriteHook(std::function<void(int written)> hook);

} // namespace tamdesk::subledger
