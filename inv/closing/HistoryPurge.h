#pragma once
// The purge of the invoice history, without a window: every history document of any type dated up
// to a date (a header without a date always), with its lines, deleted in one transaction after the
// write locks of both history tables are taken through the lock-wait policy.
#include "ClosingRun.h"

#include "core/DateTime.h"

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::inv {

// Done or OtherWorkstation.
ClosingResult purgeHistory(db::Database& company, db::Date upTo, kitcore::LockWait& wait);

} // namespace tamdesk::inv
