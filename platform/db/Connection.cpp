#include "db/Connection.h"

#include "core/Error.h"
#include "db/Storage.h"

#include <algorithm>
#include <iterator>

namespace tamdesk::db {

Connection::~Connection() = default;

EDBEngineError Connection::lostError() const
{
    return gone() ? companyGoneError() : connectionLostError();
}

void Connection::closeLevels()
{
    if (!levels_.empty())
        rollbackOutermost();
    levels_.clear();
    releasePending();
}

// The least read that opens the file: one entry of the catalogue, not a count of all of them (a
// window's read snapshot begins with it).
void Connection::readSharedFile()
{
    auto pin = prepare("SELECT 1 FROM " + qualified("main", "__catalogue") + " LIMIT 1");
    pin.step();
}

std::shared_ptr<Connection::ForwardRead> Connection::openForwardRead(const std::string& sql)
{
    std::erase_if(forwardReads_, [](const auto& read) { return read.expired(); });
    auto read = std::make_shared<ForwardRead>();
    read->statement = compile(sql, false);
    forwardReads_.push_back(read);
    return read;
}

void Connection::stopReadingRows(const std::string& table)
{
    tablesBeingRead_.erase(std::find(tablesBeingRead_.begin(), tablesBeingRead_.end(), table));
}

bool Connection::readingRows(const std::string& table) const
{
    return std::find(tablesBeingRead_.begin(), tablesBeingRead_.end(), table) != tablesBeingRead_.end();
}

void Connection::cutForwardReads()
{
    for (const auto& weak : forwardReads_)
        if (const auto read = weak.lock(); read && !read->cut) {
            read->statement->reset();
            read->cut = true;
        }
    forwardReads_.clear();
}

std::vector<Connection::Level>::iterator Connection::find(LevelId level)
{
    return std::find_if(levels_.begin(), levels_.end(), [level](const Level& l) { return l.id == level; });
}

bool Connection::isOpen(LevelId level) const
{
    return std::any_of(levels_.begin(), levels_.end(), [level](const Level& l) { return l.id == level; });
}

bool Connection::inWriteTransaction() const
{
    return std::any_of(levels_.begin(), levels_.end(),
                       [](const Level& l) { return l.writes != TransactionWrites::Nothing; });
}

Connection::LevelId Connection::begin(TransactionWrites writes)
{
    const LevelId id = nextLevel_++;
    if (writes != TransactionWrites::Nothing)
        cutForwardReads();
    if (levels_.empty()) {
        beginOutermost(writes);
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

void Connection::writeTo(bool sharedFile)
{
    if (!forwardReads_.empty())
        cutForwardReads();
    if (sharedFile && !levels_.empty() && levels_.back().writes != TransactionWrites::SharedFile)
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "A write to the shared file inside a transaction made without one; say when the "
                             "transaction begins that it writes the shared file.");
    if (!levels_.empty()) {
        wroteTables_ = true;
        wroteSharedTables_ = wroteSharedTables_ || sharedFile;
    }
}

void Connection::commit(LevelId level)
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
    if (transactionEndedByStorage() || transactionFailed()) {
        // The database ended the transaction itself after a failure: nothing of it was kept.
        levels_.clear();
        levelsEnded(false);
        rollbackOutermost();
        schemas_.drop();
        finishOutermost();
        throw EDBEngineError(ErrorCode::StorageFailure, "The transaction was rolled back by the database.");
    }
    const bool schemaStillAsRead = schemas_.holdsThroughCommit(holdsSharedWrite());
    levels_.clear();
    try {
        commitOutermost();
    } catch (...) {
        // A failed commit rolls back at once: nothing of the transaction stays pending.
        levelsEnded(false);
        rollbackOutermost();
        schemas_.drop();
        finishOutermost();
        throw;
    }
    levelsEnded(true);
    if (schemaStillAsRead)
        schemas_.committedAsRead();
    finishOutermost();
}

void Connection::rollback(LevelId level)
{
    const auto found = find(level);
    if (found == levels_.end())
        return;
    // Rolled back catalogue changes leave cached definitions that no longer hold.
    schemas_.drop();
    if (found == levels_.begin()) {
        levels_.clear();
        levelsEnded(false);
        rollbackOutermost();
        finishOutermost();
        return;
    }
    const auto depth = std::size_t(found - levels_.begin());
    levels_.erase(found, levels_.end());
    levelsEnded(false);
    if (transactionEndedByStorage()) {
        // The database already ended the whole transaction: so do the enclosing levels.
        levels_.clear();
        levelsEnded(false);
        rollbackOutermost();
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
void Connection::savepoint(const char* command, std::size_t depth)
{
    const std::string sql = std::string(command) + " level" + std::to_string(depth);
    if (onServer())
        exec(sql); // the server prepares no transaction commands
    else
        prepare(sql).run();
}

void Connection::makePrivateCatalogue()
{
    if (hasPrivateCatalogue())
        return;
    exec(privateCatalogueSql());
    privateCatalogueDepth_ = levels_.size();
}

void Connection::levelsEnded(bool kept)
{
    if (!privateCatalogueDepth_ || *privateCatalogueDepth_ <= levels_.size())
        return;
    if (kept)
        privateCatalogueDepth_ = levels_.size();
    else
        privateCatalogueDepth_.reset();
}

void Connection::finishOutermost()
{
    schemas_.transactionEnded();
    releasePending();
}

// Every lock is given back even when one cannot be: the transaction has ended either way, and an
// error here must not make a successful commit look failed.
void Connection::releasePending()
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

void Connection::releaseAtEnd(std::function<void()> release)
{
    if (levels_.empty())
        release();
    else
        pendingReleases_.push_back(std::move(release));
}

void Connection::releaseAtEnd(std::vector<HeldLock>&& locks)
{
    if (levels_.empty())
        LockManager::instance().release(locks);
    else
        pendingLocks_.insert(pendingLocks_.end(), std::make_move_iterator(locks.begin()),
                             std::make_move_iterator(locks.end()));
    locks.clear();
}

std::shared_ptr<const TableInfo> Connection::cachedTable(const std::string& key)
{
    // A server's write transaction sees other sessions' commits; every other transaction reads one
    // snapshot (a server's read snapshot is repeatable read).
    const bool open = !levels_.empty();
    return schemas_.find(key, {open, open && (!onServer() || levels_.front().writes == TransactionWrites::Nothing),
                               holdsSharedWrite()});
}

} // namespace tamdesk::db
