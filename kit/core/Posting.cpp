/*
 * Takes every lock of the set before any transaction begins, retries only the transaction while
 * the database is busy, and releases the locks on both the normal and the exception path.
 */
#include "kit/core/Posting.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"

#include "db/Transaction.h"

namespace tamdesk::kitcore {

void postAtomically(db::Database& db, LockSet& locks, LockWait& wait, const std::function<void()>& write)
{
    try {
        locks.acquire(wait);
        retryWhileLocked(wait, [&] {
            db::Transaction transaction(db);
            write();
            transaction.commit();
        });
    } catch (...) {
        locks.release();
        throw;
    }
    locks.release();
}

} // namespace tamdesk::kitcore
