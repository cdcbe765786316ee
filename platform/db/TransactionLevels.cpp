#include "db/TransactionLevels.h"

#include "core/Error.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace tamdesk::db {

void TransactionLevels::close()
{
    if (!levels_.empty())
        storage_.rollbackOutermost();
    levels_.clear();
    releasePending();
}

bool TransactionLevels::readsOneSnapshot() const
{
    return !levels_.empty() && (!storage_.writesReadLatest() || levels_.front().writes == TransactionWrites::Nothing);
}

std::vector<TransactionLevels::Level>::iterator TransactionLevels::find(LevelId level)
{
    return std::find_if(levels_.begin(), levels_.end(), [level](const Level& l) { return l.id == level; });
}

bool TransactionLevels::isOpen(LevelId level) const
{
    return std::any_of(levels_.begin(), levels_.end(), [level](const Level& l) { return l.id == level; });
}

bool TransactionLevels::inWriteTransaction() const
{
    return std::any_of(levels_.begin(), levels_.end(),
                       [](const Level& l) { return l.writes != TransactionWrites::Nothing; });
}

TransactionLevels::LevelId TransactionLevels::begin(TransactionWrites writes)
{
    const LevelId id = nextLevel_++;
    if (writes != TransactionWrites::Nothing)
        reads_.cutForward();
    if (levels_.empty()) {
        storage_.beginOutermost(writes);
        wroteSharedTables_ = false;
        wroteTables_ = false;
    } else {
        if (writes == TransactionWrites::SharedFile && levels_.back().writes != TransactionWrites::SharedFile)
            throw EDBEngineError(ErrorCode::InvalidRequest,
                                 "A transaction that writes the shared file cannot begin inside one that does not.");
        savepoint("SAVEPOINT", levels_.size());
    }
    levels_.push_back({id, writes});
    return id;
}

void TransactionLevels::writeTo(bool sharedFile)
{
    reads_.cutForward();
    if (sharedFile && !levels_.empty() && levels_.back().writes != TransactionWrites::SharedFile)
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "A write to the shared file inside a transaction made without one; say when the "
                             "transaction begins that it writes the shared file.");
    if (!levels_.empty()) {
        wroteTables_ = true;
        wroteSharedTables_ = wroteSharedTables_ || sharedFile;
    }
}

void TransactionLevels::commit(LevelId level)
{
    const auto found = find(level);
    if (found == levels_.end())
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "Commit of a transaction that was already ended (rolled back by an enclosing one).");
    if (found + 1 != levels_.end())
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "Commit of a transaction that still has transactions open inside it.");
    if (levels_.size() > 1) {
        savepoint("RELEASE", levels_.size() - 1);
        levels_.pop_back();
        levelsEnded(true);
        return;
    }
    if (storage_.transactionEndedByStorage() || storage_.transactionFailed()) {
        // The database ended the transaction itself after a failure: nothing of it was kept.
        levels_.clear();
        levelsEnded(false);
        storage_.rollbackOutermost();
        schemas_.drop();
        finishOutermost();
        throw EDBEngineError(ErrorCode::StorageFailure, "The transaction was rolled back by the database.");
    }
    const bool schemaStillAsRead = schemas_.holdsThroughCommit(holdsSharedWrite());
    levels_.clear();
    try {
        storage_.commitOutermost();
    } catch (...) {
        // A failed commit rolls back at once: nothing of the transaction stays pending.
        levelsEnded(false);
        storage_.rollbackOutermost();
        schemas_.drop();
        finishOutermost();
        throw;
    }
    levelsEnded(true);
    if (schemaStillAsRead)
        schemas_.committedAsRead();
    finishOutermost();
}

void TransactionLevels::rollback(LevelId level)
{
    const auto found = find(level);
    if (found == levels_.end())
        return;
    // Rolled back catalogue changes leave cached definitions that no longer hold.
    schemas_.drop();
    if (found == levels_.begin()) {
        levels_.clear();
        levelsEnded(false);
        storage_.rollbackOutermost();
        finishOutermost();
        return;
    }
    const auto depth = std::size_t(found - levels_.begin());
    levels_.erase(found, levels_.end());
    levelsEnded(false);
    if (storage_.transactionEndedByStorage()) {
        // The database already ended the whole transaction: so do the enclosing levels.
        levels_.clear();
        levelsEnded(false);
        storage_.rollbackOutermost();
        finishOutermost();
        return;
    }
    savepoint("ROLLBACK TO", depth);
    savepoint("RELEASE", depth);
}

// A nested level's savepoint is named after its depth, not its number: the same few texts come
// back posting after posting, so SQLite compiles each once and the statement cache keeps it
// (a name that changed per level was parsed anew for every row a posting wrote). Names by depth
// stay unique among the levels open at once, which is all a savepoint name needs.
void TransactionLevels::savepoint(const char* command, std::size_t depth)
{
    storage_.savepointCommand(std::string(command) + " level" + std::to_string(depth));
}

void TransactionLevels::makePrivateCatalogue()
{
    if (hasPrivateCatalogue())
        return;
    storage_.exec(storage_.privateCatalogueSql());
    privateCatalogueDepth_ = levels_.size();
}

void TransactionLevels::levelsEnded(bool kept)
{
    if (!privateCatalogueDepth_ || *privateCatalogueDepth_ <= levels_.size())
        return;
    if (kept)
        privateCatalogueDepth_ = levels_.size();
    else
        privateCatalogueDepth_.reset();
}

void TransactionLevels::finishOutermost()
{
    schemas_.transactionEnded();
    releasePending();
}

// Every lock is given back even when one cannot be: the transaction has ended either way, and an
// error here must not make a successful commit look failed.
void TransactionLevels::releasePending()
{
    auto locks = std::move(pendingLocks_);
    pendingLocks_.clear();
    auto releases = std::move(pendingReleases_);
    pendingReleases_.clear();
    try {
        LockManager::instance().release(locks);
    } catch (...) {
        // The owner gives back whatever is left when it goes.
    }
    for (auto& release : releases) {
        try {
            release();
        } catch (...) {
            // As above.
        }
    }
}

void TransactionLevels::releaseAtEnd(std::function<void()> release)
{
    if (levels_.empty())
        release();
    else
        pendingReleases_.push_back(std::move(release));
}

void TransactionLevels::releaseAtEnd(std::vector<HeldLock>&& locks)
{
    if (levels_.empty())
        LockManager::instance().release(locks);
    else
        pendingLocks_.insert(pendingLocks_.end(), std::make_move_iterator(locks.begin()),
                             std::make_move_iterator(locks.end()));
    locks.clear();
}

} // namespace tamdesk::db
