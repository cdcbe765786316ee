#pragma once
// Posts a sale, purchase, debit, credit or adjustment, without a window: one ledger line per row
// that carries an amount (journal 1 or 3, the subledger's current period), and for the first row
// on the control account the client's (supplier's) figures and one subledger row, all in one
// transaction through the posting engine. Everything is checked before anything is written; a
// refusal (SaleRefused) leaves the books as they were.
#include "SaleEntry.h"

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::subledger {

// Waits for other workstations' locks as `wait` says; `languageId` is the refusals' language.
void postSale(db::Database& company, const SaleEntry& entry, int languageId, kitcore::LockWait& wait);

} // namespace tamdesk::subledger
