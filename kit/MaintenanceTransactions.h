#pragma once
// The transaction template of maintenance data modules: every insert, edit or delete of a master
// table is one short transaction of its database. No transaction spans the user's typing: Edit and
// Delete take only the record's lock (in the navigator, which asks while it is locked); the
// transaction begins when the record is written, at Post or Delete, and is committed before
// AfterPost or AfterDelete. Beginning (which waits for the shared file's write lock) and committing
// run in RetryWhileLocked; a write that fails or is abandoned is rolled back and leaves the record
// as the user typed it.
#include <functional>

namespace tamdesk::db {
class Dataset;
} // namespace tamdesk::db

namespace tamdesk::kit {

class TErrorForm;

struct MaintenanceTransactionOptions {
    // Every transaction call is one attempt, outside RetryWhileLocked (the supplier file).
    bool singleAttempts = false;
    // Refuses a delete by throwing; runs before the record is locked.
    std::function<void(db::Dataset&)> checkDelete;
};

// Sets the table's write scope and BeforeDelete (a handler already set runs after the check).
void installMaintenanceTransactions(db::Dataset& table, TErrorForm& errorForm,
                                    MaintenanceTransactionOptions options = {});

} // namespace tamdesk::kit
