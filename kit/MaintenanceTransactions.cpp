/*
 * Wraps each write of a maintenance table in one database transaction, begun and committed through
 * RetryWhileLocked unless single attempts are asked, and puts an optional delete check ahead of
 * any BeforeDelete handler already set.
 */
#include "kit/MaintenanceTransactions.h"

#include "kit/ErrorForm.h"
#include "kit/LockRetry.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

#include <optional>

namespace tamdesk::kit {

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
    table.writeScope = [&database, run](db::Dataset&, const std::function<void()>& write) {
        // Optional so that the transaction is built inside the retried call and lives past it
        // until the commit.
        std::optional<db::Transaction> transaction;
        run([&] { transaction.emplace(database); });
        write(); // a failure rolls back as the transaction goes
        run([&] { transaction->commit(); });
    };
    if (options.checkDelete)
        table.beforeDelete = [check = options.checkDelete, previous = table.beforeDelete](db::Dataset& t) {
            // The check runs first, so a refusal throws before the earlier handler runs.
            check(t);
            if (previous)
                previous(t);
        };
}

} // namespace tamdesk::kit
