#pragma once
// Database: a database folder seen by one owner (module instance). The folder holds one SQLite file
// (WAL, synchronous=FULL, a busy timeout) and the folder's lock file, or, when its data root lives
// on a PostgreSQL server (db/Storage.h), the folder is a schema there. A Database can be re-pointed
// at another folder while closed; opening never creates a database (create() does, explicitly),
// and a folder on a network or FUSE filesystem is refused.
//
// Transactions: startTransaction/commit/rollback map onto the owner's connection to the folder;
// nested levels (two Databases of one owner on one folder, or Transaction objects) become
// savepoints, and each level belongs to whoever began it: commit() and rollback() end this
// object's innermost level, a Transaction its own. A transaction says when it begins what it
// writes; one that writes the shared file takes the file's write lock at once. Record locks
// released inside a transaction are held until the outermost transaction ends. A lock asked for
// while the connection holds a shared write transaction never waits: a conflict raises
// LockInsideTransaction (above RecordLocked).
#include "db/Catalogue.h"
#include "db/LockManager.h"
#include "db/RecordLock.h"
#include "db/TransactionWrites.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {

class Connection;
class Owner;

class Database {
public:
    // The name of the database file inside a folder, and of the folder's lock file.
    static constexpr const char* FileName = "tamdesk.sqlite";
    static constexpr const char* LockFileName = "tamdesk.lck";

    Database(Owner& owner, std::filesystem::path folder = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new empty database in a folder, made when missing (files of mode 0660, a folder
    // it makes 0770), or the folder's schema on its server. Refuses a folder that already holds one
    // (InvalidRequest), a link planted as one of its files (StorageFailure) and an unsafe
    // filesystem (UnsafeFilesystem).
    static void create(const std::filesystem::path& folder);
    static bool exists(const std::filesystem::path& folder);

    const std::filesystem::path& path() const { return folder_; }
    void setPath(std::filesystem::path folder); // only while closed (InvalidRequest otherwise)

    void open();  // DatabaseNotFound, UnsafeFilesystem
    void close(); // rolls back this object's open transactions
    bool isOpen() const { return connection_ != nullptr; }
    // Whether the server ended the owner's connection to this open folder, or it was cut off,
    // asked of what has reached the connection without a round trip (false on SQLite files). The
    // locks taken on it are gone; Owner::dropLostConnections lets the next opening connect anew.
    // The next read or write through this object makes it again first (connection()).
    bool connectionLost() const;

    // Copies every committed change into the database file and empties its -wal file, so that the
    // file alone holds the data (DatabaseBusy while another connection reads an older state).
    // Nothing to do on a server.
    void checkpoint();
    // Bounds the page cache of the owner's connection to the folder (64 MiB unless set), in KiB:
    // a reader that passes once over a large table keeps it small, since it reads no page twice.
    // The server manages its own cache.
    void setPageCacheSize(int kibibytes);

    Owner& owner() const { return owner_; }
    Catalogue& catalogue();
    // The folder's lock file, by its canonical path once open (so that two spellings of one folder
    // share their locks); for a folder on a server, a lock file of the server's schema in the user's
    // runtime folder.
    std::filesystem::path lockFile() const;

    // Transactions of this Database object on the owner's connection to the folder.
    void startTransaction(TransactionWrites writes = TransactionWrites::SharedFile);
    void commit(); // a failed commit rolls back at once and raises
    void rollback();
    bool inTransaction() const;
    // Asked inside a transaction before it writes (a writer asks it under its locks, to know whether
    // what it checked in a snapshot still holds): whether the shared tables are just as the
    // snapshot read them (ReadSnapshot::state), nothing written to them since by any connection,
    // this one included, in the open transaction too. False whenever it cannot tell: outside a
    // transaction, once the open transaction has written the shared tables (in a level rolled back
    // since too), and on a server, which keeps no such count. What was read must then be read again.
    bool unchangedSince(std::optional<std::uint64_t> snapshotState) const;

    // The levels behind startTransaction and Transaction: each commits or rolls back its own.
    using LevelId = std::uint64_t;
    LevelId beginLevel(TransactionWrites writes);
    void commitLevel(LevelId level);
    void rollbackLevel(LevelId level);

    // Record and table locks of the owner on tables of this folder. A private table needs none (its
    // record lock is an empty handle). The record lock is held as long as its handle.
    [[nodiscard]] RecordLock lockRecord(const std::string& table, std::int64_t id);
    // The same by the table's definition as the catalogue gave it, looked up no more: a caller
    // that looked it up inside a transaction locks without reading the catalogue again.
    [[nodiscard]] RecordLock lockRecord(const TableInfo& table, std::int64_t id);
    bool holdsRecordLock(const std::string& table, std::int64_t id) const;
    // What became of the owner's lock on the record (LockManager::recordHold); Held for a private
    // table's.
    RecordHold recordHold(const std::string& table, std::int64_t id) const;
    // LockManager::takeLostRecordAgain for a record of this folder (true for a private table's).
    bool takeLostRecordAgain(const std::string& table, std::int64_t id);
    // Held while a dataset has the table open (same handle: given back on release or destruction).
    [[nodiscard]] RecordLock lockTableUse(const std::string& table, LockMode mode);
    void lockTableWrite(const std::string& table);
    void lockTableWrite(const TableInfo& table);
    void unlockTableWrite(const std::string& table);

    // Internal: the owner's connection to the folder (open databases only), through which every
    // read and write goes: made again first when it was lost (Connection::makeAgainIfLost).
    Connection& connection() const;

private:
    // A table's writes look up the owner's locks by the lock file of the open database, without a
    // copy of its path per table.
    friend class Table;

    void keepLockFileOpen();
    // lockFile() of an open database, made once as it opens and shared by its locks
    // (InvalidRequest when closed).
    const LockFilePath& openLockFile() const;

    Owner& owner_;
    std::filesystem::path folder_;
    std::shared_ptr<Connection> connection_;
    LockFilePath openLockFile_;
    std::unique_ptr<Catalogue> catalogue_;
    std::vector<LevelId> levels_; // begun through this object, outermost first
    std::optional<LockManager::FileId> keptLockFile_; // while open, on a folder of files
};

} // namespace tamdesk::db
