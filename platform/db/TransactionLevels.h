#pragma once
// TransactionLevels (internal): a connection's transaction levels, each owned by whoever began it
// (a Transaction, a Database), with the lock releases that wait for the end of the outermost one.
// The outermost level begins the storage's transaction at once, with the shared write lock (waited
// for with the busy timeout) when it writes the shared tables; a nested level is a savepoint named
// after its depth. The owner's private catalogue is undone with the level that made it.
#include "db/LockManager.h"
#include "db/OpenReads.h"
#include "db/SchemaCache.h"
#include "db/StorageDriver.h"
#include "db/TransactionWrites.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tamdesk::db {

class TransactionLevels {
public:
    TransactionLevels(StorageDriver& storage, SchemaCache& schemas, OpenReads& reads)
        : storage_(storage), schemas_(schemas), reads_(reads)
    {
    }
    TransactionLevels(const TransactionLevels&) = delete;
    TransactionLevels& operator=(const TransactionLevels&) = delete;

    using LevelId = std::uint64_t;
    LevelId begin(TransactionWrites writes); // InvalidRequest: a shared writer inside a level that is not one
    // Commits the level: InvalidRequest when it has levels open inside it or was already ended
    // (rolled back by an enclosing level). A failed outermost commit rolls back and raises.
    void commit(LevelId level);
    // Rolls back the level and every level inside it; a level already ended is left alone.
    void rollback(LevelId level);
    bool isOpen(LevelId level) const;
    int depth() const { return static_cast<int>(levels_.size()); }
    // Rolls back what is open and gives back the pending locks (the connection goes).
    void close();

    // Called before every write: a write to the shared tables inside a level that does not write
    // them raises InvalidRequest.
    void writeTo(bool sharedFile);
    // Whether the open transaction has written the shared tables, in any of its levels (one rolled
    // back since included). SQLite counts a change of the file only once it is committed, so the
    // transaction's own writes are known from here.
    bool wroteSharedTables() const { return wroteSharedTables_; }
    // The same of any table, the owner's private ones included.
    bool wroteTables() const { return wroteTables_; }
    bool holdsSharedWrite() const { return !levels_.empty() && levels_.front().writes == TransactionWrites::SharedFile; }
    // Whether an open level writes (the shared file or private tables); a read snapshot does not.
    bool inWriteTransaction() const;
    // Whether the open transaction reads one snapshot from its beginning: every one but a server's
    // write transaction, which sees other sessions' commits (a server's read snapshot is repeatable).
    bool readsOneSnapshot() const;

    // Runs `release` at the end of the outermost transaction, or now when none is open.
    void releaseAtEnd(std::function<void()> release);
    // Gives back `locks` (LockManager::release) at the end of the outermost transaction, or now
    // when none is open; those given back at one end go back together.
    void releaseAtEnd(std::vector<HeldLock>&& locks);

    // The owner's private catalogue (the "__catalogue" listing its private tables, in TEMP on a file
    // and in the connection's work schema on a server) comes with its first private table, not with
    // the connection: on a server it costs a schema and catalogue writes, and most connections
    // never make a private table.
    // Look-ups leave the private catalogue out while the connection has none.
    bool hasPrivateCatalogue() const { return privateCatalogueDepth_.has_value(); }
    // Makes the private catalogue when missing, within the open level: rolling that level back
    // takes it away again, as it takes away the table that needed it.
    void makePrivateCatalogue();

private:
    struct Level {
        LevelId id;
        TransactionWrites writes;
    };
    void finishOutermost();
    // Gives back what waits for the end of the transaction.
    void releasePending();
    void savepoint(const char* command, std::size_t depth);
    std::vector<Level>::iterator find(LevelId level);
    // After levels ended (committed when `kept`, else rolled back): the private catalogue goes with
    // the level that made it unless that level was kept.
    void levelsEnded(bool kept);

    StorageDriver& storage_;
    SchemaCache& schemas_;
    OpenReads& reads_;
    std::vector<Level> levels_; // outermost first
    bool wroteSharedTables_ = false; // by the open transaction; cleared when the next one begins
    bool wroteTables_ = false;       // likewise
    LevelId nextLevel_ = 1;
    std::vector<HeldLock> pendingLocks_;
    std::vector<std::function<void()>> pendingReleases_;
    // The number of levels open when the private catalogue was made, lowered as they commit (0:
    // it stays whatever happens); none while the connection has no private catalogue.
    std::optional<std::size_t> privateCatalogueDepth_;
};

} // namespace tamdesk::db
