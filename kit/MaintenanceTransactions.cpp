#include "kit/MaintenanceTransactions.h"

#include "kit/ErrorForm.h"
#include "kit/LockRetry.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "ui/Guard.h"

namespace tamdesk::kit {

namespace {
using Event = std::function<void(db::Dataset&)>;

// The template's step first, then the handler the event had.
void extend(Event& event, Event step)
{
    event = [step = std::move(step), previous = event](db::Dataset& table) {
        step(table);
        if (previous)
            previous(table);
    };
}

void rollbackIfOpen(db::Database& database)
{
    if (database.inTransaction())
        database.rollback();
}
} // namespace

void installMaintenanceTransactions(db::Dataset& table, TErrorForm& errorForm, MaintenanceTransactionOptions options)
{
    db::Database& database = table.database();
    const bool retry = !options.singleAttempts;
    auto run = [&errorForm, retry](const std::function<void()>& operation) {
        if (retry)
            RetryWhileLocked(errorForm, operation);
        else
            operation();
    };
    const Event begin = [&database](db::Dataset&) {
        rollbackIfOpen(database);
        database.startTransaction();
    };
    extend(table.beforeInsert, begin);
    extend(table.beforeEdit, begin);
    extend(table.beforeDelete, [&database, run, checkDelete = options.checkDelete](db::Dataset& t) {
        rollbackIfOpen(database);
        if (checkDelete)
            checkDelete(t);
        run([&database] { database.startTransaction(); });
    });
    const Event commit = [&database, run](db::Dataset&) {
        try {
            run([&database] { database.commit(); });
        } catch (const ui::SilentAbort&) {
            // Waiting abandoned or the commit failed: nothing of the change stays half written.
            rollbackIfOpen(database);
            throw;
        }
    };
    extend(table.afterPost, commit);
    extend(table.afterDelete, commit);
    // A change whose transaction was already ended (a failed commit) has nothing to roll back.
    extend(table.afterCancel, [&database, run](db::Dataset&) { run([&database] { rollbackIfOpen(database); }); });
}

} // namespace tamdesk::kit
