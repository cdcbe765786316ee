#include "db/Database.h"

#include "db/CatalogueIndexes.h"
#include "db/SqliteConnection.h"
#include "core/Error.h"
#include "core/PrivateFolder.h"
#include "db/Filesystem.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "db/PgSchema.h"
#include "db/ServerFolder.h"

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamdesk::db {

namespace {

// Data files are shared by the users of one group and by nobody else: the books and the password
// hashes are no business of other local accounts.
constexpr mode_t GroupShared = 0660;

// Creates an empty file readable and writable by the owner's group and by no one else, whatever
// the umask. SQLite gives its -wal and -shm files the database file's permissions. A link planted
// in the file's place is refused, never followed: the mode set here must be the file's own.
void createGroupShared(const std::filesystem::path& file, bool mustBeNew)
{
    const int fd = ::open(file.c_str(),
                          O_CREAT | O_WRONLY | O_CLOEXEC | O_NOFOLLOW | (mustBeNew ? O_EXCL : 0), GroupShared);
    if (fd < 0)
        throw EDBEngineError(ErrorCode::StorageFailure, "Cannot create " + file.string());
    const bool shared = ::fchmod(fd, GroupShared) == 0;
    ::close(fd);
    if (!shared)
        throw EDBEngineError(ErrorCode::StorageFailure, "Cannot set the permissions of " + file.string());
}

} // namespace

Database::Database(Owner& owner, std::filesystem::path folder) : owner_(owner), folder_(std::move(folder)) {}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Closing during unwinding must not terminate; the connection rolls back when it goes.
    }
}

bool Database::exists(const std::filesystem::path& folder)
{
    if (const auto server = serverFolder(folder))
        return schemaExists(*server);
    return std::filesystem::is_regular_file(folder / FileName);
}

void Database::create(const std::filesystem::path& folder)
{
    if (const auto server = serverFolder(folder))
        return createSchema(*server);
    if (files::makeFolders(folder))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_all,
                                     std::filesystem::perm_options::replace);
    checkSafeFilesystem(folder);
    if (exists(folder))
        throw EDBEngineError(ErrorCode::InvalidRequest, "A database already exists in " + folder.string());
    // The lock file first: when a link planted in its place is refused, no database is left.
    createGroupShared(folder / LockFileName, false);
    createGroupShared(folder / FileName, true);
    SqliteConnection connection(folder);
    connection.exec("CREATE TABLE IF NOT EXISTS __catalogue"
                    "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, definition TEXT NOT NULL)");
}

void Database::setPath(std::filesystem::path folder)
{
    if (isOpen())
        throw EDBEngineError(ErrorCode::InvalidRequest, "Close the database before changing its path.");
    folder_ = std::move(folder);
}

void Database::open()
{
    if (isOpen())
        return;
    // A server's connection finds out itself whether its schema is there.
    if (!serverFolder(folder_) && !exists(folder_))
        throw EDBEngineError(ErrorCode::DatabaseNotFound, "No database in the folder " + folder_.string());
    connection_ = owner_.connection(folder_);
    openLockFile_ = connection_->folder() / LockFileName;
    catalogue_ = std::make_unique<Catalogue>(*this);
    try {
        giveCatalogueIndexes(*this);
        keepLockFileOpen();
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    // The outermost first: it takes the ones inside it along.
    auto levels = std::move(levels_);
    levels_.clear();
    if (connection_)
        for (const LevelId level : levels)
            connection_->levels().rollback(level);
    catalogue_.reset();
    connection_.reset();
    if (const auto kept = std::exchange(keptLockFile_, std::nullopt))
        LockManager::instance().letClose(*kept);
}

// The locks of a session's postings and datasets come and go many times a second: the lock file
// stays open between them.
void Database::keepLockFileOpen()
{
    if (connection_->onServer())
        return;
    try {
        keptLockFile_ = LockManager::instance().keepOpen(openLockFile_.path());
    } catch (const EDBEngineError&) {
        // A lock file that cannot be opened now is reported by the first lock that needs it, as
        // before; reading needs none.
    }
}

void Database::checkpoint()
{
    connection().checkpoint();
}

void Database::setPageCacheSize(int kibibytes)
{
    connection().setPageCacheSize(kibibytes);
}

std::filesystem::path Database::lockFile() const
{
    // On a server the path names no file: the lock manager takes the folder's locks there.
    return connection_ ? openLockFile_.path() : folder_ / LockFileName;
}

const LockFilePath& Database::openLockFile() const
{
    connection(); // InvalidRequest when closed
    return openLockFile_;
}

bool Database::connectionLost() const
{
    return connection_ && connection_->lost();
}

Connection& Database::connection() const
{
    if (!connection_)
        throw EDBEngineError(ErrorCode::InvalidRequest, "The database " + folder_.string() + " is not open.");
    connection_->makeAgainIfLost();
    return *connection_;
}

Catalogue& Database::catalogue()
{
    connection();
    return *catalogue_;
}

Database::LevelId Database::beginLevel(TransactionWrites writes)
{
    const LevelId level = connection().levels().begin(writes);
    levels_.push_back(level);
    return level;
}

void Database::commitLevel(LevelId level)
{
    try {
        connection().levels().commit(level);
    } catch (...) {
        if (!connection_ || !connection_->levels().isOpen(level))
            std::erase(levels_, level);
        throw;
    }
    std::erase(levels_, level);
}

void Database::rollbackLevel(LevelId level)
{
    std::erase(levels_, level);
    if (connection_)
        connection_->levels().rollback(level);
}

void Database::startTransaction(TransactionWrites writes)
{
    beginLevel(writes);
}

void Database::commit()
{
    if (levels_.empty())
        throw EDBEngineError(ErrorCode::InvalidRequest, "Commit without a transaction.");
    commitLevel(levels_.back());
}

void Database::rollback()
{
    if (levels_.empty())
        throw EDBEngineError(ErrorCode::InvalidRequest, "Rollback without a transaction.");
    rollbackLevel(levels_.back());
}

bool Database::inTransaction() const
{
    return connection_ && std::any_of(levels_.begin(), levels_.end(),
                                      [this](LevelId level) { return connection_->levels().isOpen(level); });
}

bool Database::unchangedSince(std::optional<std::uint64_t> snapshotState) const
{
    auto& connection = this->connection();
    if (!snapshotState || connection.levels().depth() == 0 || connection.levels().wroteSharedTables())
        return false;
    // A transaction that writes the shared file began by taking the file's write lock, which reads
    // the file's state as it stands; any other must read the file first.
    if (!connection.levels().holdsSharedWrite())
        connection.readSharedFile();
    return connection.dataVersion() == snapshotState;
}

namespace {

std::uint32_t tableNumber(const TableInfo& info)
{
    return static_cast<std::uint32_t>(info.tableNo);
}

// Runs a lock request on the table; inside a write transaction a conflict must not be waited for,
// so it is reported as LockInsideTransaction on top of the conflict itself.
template <typename Request>
auto requestLock(Connection& connection, const TableInfo& table, Request request)
{
    try {
        return request();
    } catch (const EDBEngineError& e) {
        // A lost connection is no conflict to wait for: it is said as it is.
        if (connection.levels().holdsSharedWrite() && !e.is(ErrorCode::ConnectionLost))
            throw e.with(ErrorCode::LockInsideTransaction,
                         "A lock was refused while a write transaction is open (table " + table.sqlName
                             + "); take every lock before writing.");
        throw;
    }
}

} // namespace

RecordLock Database::lockRecord(const std::string& table, std::int64_t id)
{
    return lockRecord(*catalogue().info(table), id);
}

RecordLock Database::lockRecord(const TableInfo& table, std::int64_t id)
{
    if (table.isPrivate())
        return {};
    HeldLock held = requestLock(connection(), table, [&] {
        return LockManager::instance().lockRecord(openLockFile_, tableNumber(table), id, owner_.id());
    });
    return RecordLock(connection_, std::move(held));
}

bool Database::holdsRecordLock(const std::string& table, std::int64_t id) const
{
    const auto info = const_cast<Database*>(this)->catalogue().info(table);
    return info->isPrivate()
           || LockManager::instance().holdsRecord(openLockFile().path(), tableNumber(*info), id, owner_.id());
}

RecordHold Database::recordHold(const std::string& table, std::int64_t id) const
{
    const auto info = const_cast<Database*>(this)->catalogue().info(table);
    if (info->isPrivate())
        return RecordHold::Held;
    return LockManager::instance().recordHold(openLockFile().path(), tableNumber(*info), id, owner_.id());
}

bool Database::takeLostRecordAgain(const std::string& table, std::int64_t id)
{
    const auto info = catalogue().info(table);
    return info->isPrivate()
           || LockManager::instance().takeLostRecordAgain(openLockFile().path(), tableNumber(*info), id, owner_.id());
}

RecordLock Database::lockTableUse(const std::string& table, LockMode mode)
{
    const auto info = catalogue().info(table);
    if (info->isPrivate())
        return {};
    HeldLock held = requestLock(connection(), *info, [&] {
        return LockManager::instance().lockTableUse(openLockFile_, tableNumber(*info), owner_.id(), mode);
    });
    return RecordLock(connection_, std::move(held));
}

void Database::lockTableWrite(const std::string& table)
{
    lockTableWrite(*catalogue().info(table));
}

void Database::lockTableWrite(const TableInfo& table)
{
    if (table.isPrivate())
        return;
    requestLock(connection(), table, [&] {
        LockManager::instance().lockTableWrite(openLockFile_, tableNumber(table), owner_.id());
    });
}

void Database::unlockTableWrite(const std::string& table)
{
    const auto info = catalogue().info(table);
    if (info->isPrivate())
        return;
    connection().levels().releaseAtEnd([file = openLockFile_, tableNo = tableNumber(*info), owner = owner_.id()] {
        LockManager::instance().unlockTableWrite(file.path(), tableNo, owner);
    });
}

} // namespace tamdesk::db
