#pragma once
// The deletion of one order or quote with its lines, without a window: the document is found by
// its type and its number exactly as given (" 40" is not "40"); invoices are never deleted here.
// The write locks of the current document tables are taken through the lock-wait policy, then the
// lines and the header go in one transaction.
#include "ClosingRun.h"

#include "inv/documents/DocumentRecords.h"

#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::inv {

// Done, NotFound (no such order or quote, or an invoice's type) or OtherWorkstation.
ClosingResult deleteOrderOrQuote(db::Database& company, DocumentType type, const std::string& number,
                                 kitcore::LockWait& wait);

} // namespace tamdesk::inv
