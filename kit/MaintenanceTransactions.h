#pragma once
// The transaction template of maintenance data modules: every insert, edit or delete of a master
// table is one transaction of its database. Insert and Edit begin one (rolling back a transaction
// left open by an unfinished change), Delete begins one after the module's refusal check, Post and
// Delete commit it, Cancel rolls it back. Beginning a delete, committing and rolling back run in
// RetryWhileLocked; the record's own edit, post and delete meet locks in the navigator. A commit
// that is abandoned (or fails) rolls the change back.
#include <functional>

namespace tamdesk::db {
class Database;
class Dataset;
} // namespace tamdesk::db

namespace tamdesk::kit {

class TErrorForm;

struct MaintenanceTransactionOptions {
    // Every transaction call is one attempt, outside RetryWhileLocked (the supplier file).
    bool singleAttempts = false;
    // Refuses a delete by throwing; runs after the rollback, before the transaction begins.
    std::function<void(db::Dataset&)> checkDelete;
};

// Sets the table's Before/After events; handlers already set run after the template's step.
void installMaintenanceTransactions(db::Dataset& table, TErrorForm& errorForm,
                                    MaintenanceTransactionOptions options = {});

} // namespace tamdesk::kit
