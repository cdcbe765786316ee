#pragma once
// LockManager: the record, table and company locks of this process. It keeps the held locks with
// their owners (module instances) and counts, and holds on each lock file the union of what they
// need as open-file-description byte-range locks: locks conflict between processes, vanish when a
// process dies, and are never inherited by a started program. Two owners conflict even in one
// process; an owner never conflicts with itself and may take a lock again (counted). No request
// waits: a conflict raises EDBEngineError RecordLocked (a record, also under another owner's table
// write lock), TableInExclusiveUse (another owner's exclusive use) or TableLocked (another owner's
// write lock, records or shared use). Releasing a lock that the owner does not hold raises
// InvalidRequest; a lock file that cannot be opened or created raises StorageFailure.
//
// The folder of a lock file may live on a PostgreSQL server (Storage.h): its locks are then the
// server's advisory locks on the owner's own connection to the folder (PgLocks), with the same
// conflicts, counts and errors, and they end with that connection.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn; // as the PostgreSQL client library declares it

namespace tamdesk::db {

using OwnerId = std::uint64_t;

class Connection;
class ServerLockSessions;

enum class LockMode { Shared, Exclusive };

// What became of a record lock its owner took. A lock on a server lives on the owner's connection
// and goes with it; when the connection is made again the lock is taken again (HeldAgain: another
// workstation may have written the record in between) or, when another workstation holds the
// record by then, it is Lost.
enum class RecordHold { None, Held, HeldAgain, Lost };

// A lock file's path as the locks taken on it keep it: one copy shared by all of them, so that a
// lock taken, moved or given back copies no path. An open database makes its own once; a path
// given where one is asked for is copied into a new one.
class LockFilePath {
public:
    LockFilePath() = default;
    LockFilePath(const std::filesystem::path& path) // NOLINT(google-explicit-constructor): a path stands for it
        : path_(std::make_shared<const std::filesystem::path>(path))
    {
    }
    const std::filesystem::path& path() const { return *path_; }

private:
    std::shared_ptr<const std::filesystem::path> path_;
};

// One lock as it was taken, so that a transaction can give back at its end what it took.
struct HeldLock {
    enum class Kind { Record, TableUse, TableWrite, CompanyUse };
    Kind kind = Kind::Record;
    LockFilePath lockFile;
    std::uint32_t number = 0; // table number, or company number for a company use lock
    std::int64_t id = 0;      // the record's hidden identity
    LockMode mode = LockMode::Exclusive;
    OwnerId owner = 0;
    bool onServer = false; // taken on a database server, not in the lock file
};

class LockManager {
public:
    // Table numbers below 2^22 and record identities from 1 to 2^40 - 1, and on a server 1 to
    // 2^31 - 1 (InvalidRequest otherwise).
    static constexpr std::uint32_t tableLimit = 1u << 22;
    static constexpr std::int64_t idLimit = std::int64_t{1} << 40;

    static LockManager& instance();
    OwnerId newOwnerId();

    // An owner's connection to a database folder (opened when it has none), through which its
    // locks on a folder that lives on a database server are taken. An owner without a source can
    // lock only lock files on disk.
    using ConnectionSource = std::function<std::shared_ptr<Connection>(const std::filesystem::path& folder)>;
    void addOwner(OwnerId owner, ConnectionSource source);
    void removeOwner(OwnerId owner);

    HeldLock lockRecord(const LockFilePath& lockFile, std::uint32_t tableNo, std::int64_t id, OwnerId owner);
    void unlockRecord(const std::filesystem::path& lockFile, std::uint32_t tableNo, std::int64_t id, OwnerId owner);
    bool holdsRecord(const std::filesystem::path& lockFile, std::uint32_t tableNo, std::int64_t id, OwnerId owner);
    // On a server a record is also lost to its owner once the owner's use of its table or company
    // was lost (taken by another workstation while the owner's connection was lost).
    RecordHold recordHold(const std::filesystem::path& lockFile, std::uint32_t tableNo, std::int64_t id,
                          OwnerId owner);
    // A record Lost to its owner (RecordHold) taken again now, on a server, when no other
    // workstation holds it and its table's or company's use was not taken meanwhile; false
    // otherwise. True for a record held.
    bool takeLostRecordAgain(const std::filesystem::path& lockFile, std::uint32_t tableNo, std::int64_t id,
                             OwnerId owner);
    // Whether the owner holds a record lock on a database server (kept, or to be taken again when
    // its lost connection is made again).
    bool holdsServerRecords(OwnerId owner);

    // Shared while a module instance has the table open, exclusive for an exclusive open.
    HeldLock lockTableUse(const LockFilePath& lockFile, std::uint32_t tableNo, OwnerId owner, LockMode mode);
    void unlockTableUse(const std::filesystem::path& lockFile, std::uint32_t tableNo, OwnerId owner, LockMode mode);

    // The bulk jobs' lock: conflicts with other owners' record locks and write locks, not with readers.
    HeldLock lockTableWrite(const LockFilePath& lockFile, std::uint32_t tableNo, OwnerId owner);
    void unlockTableWrite(const std::filesystem::path& lockFile, std::uint32_t tableNo, OwnerId owner);
    bool holdsTableWrite(const std::filesystem::path& lockFile, std::uint32_t tableNo, OwnerId owner);

    // In the data root's lock file: shared while a session has the company linked, exclusive while
    // the company is created or deleted.
    HeldLock lockCompanyUse(const LockFilePath& dataRootLockFile, std::uint32_t companyNo, OwnerId owner,
                            LockMode mode);
    void unlockCompanyUse(const std::filesystem::path& dataRootLockFile, std::uint32_t companyNo, OwnerId owner,
                          LockMode mode);

    // Keeps an open database's lock file open while it has no lock on it, so that each lock taken
    // after a time without any does not open the file again (counted; it locks nothing, and what
    // the kernel frees when the process dies is unchanged). A lock file found replaced at its path
    // while nothing is held on it is opened anew, so a later request never locks a file that is
    // gone. StorageFailure when the file cannot be opened. Lock files on disk only.
    using FileId = std::pair<std::uint64_t, std::uint64_t>; // device and inode
    FileId keepOpen(const std::filesystem::path& lockFile);
    void letClose(const FileId& file);

    // Gives back each lock once, the last taken first; when one cannot be released (InvalidRequest
    // for a lock not held) the others are still released and the first error is raised afterwards.
    void release(std::span<const HeldLock> locks);
    void release(const HeldLock& lock) { release(std::span(&lock, 1)); }
    void releaseAll(OwnerId owner);

    // While a server connection is made again in place: every lock held on it is taken again on
    // `fresh`, its new session (PgLocks::takeAgain).
    void takeAgain(const Connection& connection, PGconn* fresh);

    ~LockManager();

private:
    LockManager();
    // release() of the record locks held in lock files: each count taken down, and the bytes of the
    // records no longer held given back together; the first refusal is kept in `firstError`.
    void releaseRecords(const std::vector<const HeldLock*>& records, std::exception_ptr& firstError);
    struct State;
    std::mutex mutex_;
    std::unique_ptr<State> state_;
    std::unique_ptr<ServerLockSessions> servers_;
};

} // namespace tamdesk::db
