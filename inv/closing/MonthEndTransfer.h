#pragma once
// Invoicing's end of month, without a window: it advances the invoicing period by one, never past
// the last period of the year, and moves every invoice dated up to the transfer date (a header
// without a date included), with its lines, into the history tables, field by field, the line
// numbers kept. Orders and quotes stay. An invoice whose key the history already holds refuses the
// run before anything moves. It first takes the control record's lock and the write locks of the
// current and history document tables through the lock-wait policy, then writes everything in one
// transaction.
#include "ClosingRun.h"

#include "core/DateTime.h"

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::inv {

// The invoicing period after a month end: one more, capped at the number of periods of the year.
int invoicingPeriodAfterMonthEnd(int period, int periods);

// The invoicing period in the control record as it stands; 0 for a company without one.
int invoicingPeriod(db::Database& company);

// Done, AlreadyInHistory (naming the invoice), OtherWorkstation, or PeriodMoved when the period
// read under the control record's lock is no longer `shownPeriod`, the one the form showed (so two
// runs started at once close one month, not two).
ClosingResult runInvoicingMonthEnd(db::Database& company, db::Date transferDate, int shownPeriod,
                                   kitcore::LockWait& wait);

} // namespace tamdesk::inv
