#pragma once
// Database: a database folder seen by one owner (module instance). The folder holds one SQLite file
// (WAL, synchronous=FULL, a busy timeout) and the folder's lock file. A Database can be re-pointed
// at another folder while closed; opening never creates a database (create() does, explicitly),
// and a folder on a network or FUSE filesystem is refused.
//
// Transactions: startTransaction/commit/rollback map onto the owner's connection to the folder;
// nested calls (two Databases of one owner on one folder) become savepoints. The SQLite write
// transaction begins at the first write to the shared file, so holding a transaction open costs
// other processes nothing until then. Record locks taken or released inside a transaction are held
// until the outermost transaction ends. A lock asked for while the connection holds a write
// transaction never waits: a conflict raises LockInsideTransaction (above RecordLocked).
#include "db/Catalogue.h"
#include "db/LockManager.h"
#include "db/RecordLock.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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

    // Creates a new empty database in an existing folder (group-writable files). Refuses a folder
    // that already holds one (InvalidRequest) and an unsafe filesystem (UnsafeFilesystem).
    static void create(const std::filesystem::path& folder);
    static bool exists(const std::filesystem::path& folder);

    const std::filesystem::path& path() const { return folder_; }
    void setPath(std::filesystem::path folder); // only while closed (InvalidRequest otherwise)

    void open();  // DatabaseNotFound, UnsafeFilesystem
    void close(); // rolls back this object's open transactions
    bool isOpen() const { return connection_ != nullptr; }

    Owner& owner() const { return owner_; }
    Catalogue& catalogue();
    // The folder's lock file, by its canonical path once open (so that two spellings of one folder
    // share their locks).
    std::filesystem::path lockFile() const;

    // Transactions of this Database object on the owner's connection to the folder.
    void startTransaction();
    void commit(); // a failed commit rolls back at once and raises
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }

    // Record and table locks of the owner on tables of this folder. A private table needs none (its
    // record lock is an empty handle). The record lock is held as long as its handle.
    [[nodiscard]] RecordLock lockRecord(const std::string& table, std::int64_t id);
    bool holdsRecordLock(const std::string& table, std::int64_t id) const;
    // Held while a dataset has the table open (same handle: given back on release or destruction).
    [[nodiscard]] RecordLock lockTableUse(const std::string& table, LockMode mode);
    void lockTableWrite(const std::string& table);
    void unlockTableWrite(const std::string& table);

    // Internal: the owner's connection to the folder (open databases only).
    Connection& connection() const;

private:
    Owner& owner_;
    std::filesystem::path folder_;
    std::shared_ptr<Connection> connection_;
    std::unique_ptr<Catalogue> catalogue_;
    int transactionDepth_ = 0;
};

} // namespace tamdesk::db
