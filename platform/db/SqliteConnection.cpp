#include "db/SqliteConnection.h"

#include "core/Error.h"
#include "core/Text.h"
#include "db/QueryText.h"
#include "db/SqlNames.h"
#include "db/SqliteStatement.h"

#include <algorithm>
#include <random>
#include <thread>

namespace tamdesk::db {

namespace {

int foldedCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareCaseInsensitive(std::string_view(static_cast<const char*>(a), size_t(lengthA)),
                                  std::string_view(static_cast<const char*>(b), size_t(lengthB)));
}

} // namespace

[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const std::string& context)
{
    const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const EDBEngineError storage(ErrorCode::StorageFailure, detail);
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw storage.with(ErrorCode::DatabaseBusy, "Database busy: another user is writing. " + context);
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw storage.with(ErrorCode::KeyViolation, "Key violation. " + context);
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            throw storage.with(ErrorCode::RequiredField, "Field value required. " + context);
        break;
    default:
        break;
    }
    throw storage.with(ErrorCode::StorageFailure, "The database reported an error. " + context);
}

// Waits for another connection's write lock with short pauses that grow and vary at random, so
// that several waiting writers do not starve one another, up to the busy timeout; not at all while
// the connection is told not to wait.
int SqliteConnection::busyWait(void* state, int attempt)
{
    using Clock = std::chrono::steady_clock;
    auto& busy = *static_cast<BusyWait*>(state);
    if (!busy.waits)
        return 0;
    if (attempt == 0)
        busy.since = Clock::now();
    if (Clock::now() - busy.since >= std::chrono::milliseconds(Connection::BusyTimeoutMs))
        return 0;
    thread_local std::minstd_rand random(std::random_device{}());
    const int ceiling = std::min(1 << std::min(attempt, 4), LongestBusyPauseMs); // 1 ms growing to 10 ms
    std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % (ceiling * 1000 - 500)));
    return 1;
}

SqliteConnection::SqliteConnection(const std::filesystem::path& folder) : Connection(folder)
{
    const auto file = folder / "tamdesk.sqlite";
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw EDBEngineError(ErrorCode::StorageFailure, sqlite3_errstr(rc))
            .with(ErrorCode::DatabaseNotFound, "Cannot open the database in " + folder.string());
    }
    // The busy wait comes before any other statement: simultaneous opens switching the journal
    // mode would otherwise fail at once with "database is locked".
    sqlite3_busy_handler(db_, busyWait, &busy_);
    sqlite3_extended_result_codes(db_, 1);
    try {
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        // A reader that stays open while others write lets the WAL grow without bound; once the
        // WAL is checkpointed again, it is cut back to this size.
        exec("PRAGMA journal_size_limit=" + std::to_string(WalSizeLimit));
        // A posting run of 100,000 lines dirties pages all over the ledger's indexes; a cache that
        // holds them keeps SQLite from spilling them to the log half-way (pages are taken as used).
        exec("PRAGMA cache_size=-65536");
        rc = sqlite3_create_collation_v2(db_, "tamdesk_nocase", SQLITE_UTF8, nullptr, foldedCollation,
                                         nullptr);
        if (rc != SQLITE_OK)
            throwSqliteError(db_, rc, "Registering the case-insensitive collation.");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection()
{
    dropStatements();
    closeLevels();
    // Statements still held by someone are finalized when they go; the connection waits for them.
    sqlite3_close_v2(db_);
}

std::string SqliteConnection::privateCatalogueSql() const
{
    return "CREATE TEMP TABLE IF NOT EXISTS __catalogue"
           "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, definition TEXT NOT NULL)";
}

std::shared_ptr<PreparedStatement> SqliteConnection::compile(const std::string& sql, bool keep)
{
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, "");
    return std::make_shared<SqliteStatement>(db_, stmt);
}

void SqliteConnection::exec(const std::string& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, "");
}

std::string SqliteConnection::qualified(std::string_view schema, std::string_view sqlName) const
{
    return std::string(schema) + "." + quotedName(sqlName);
}

std::string SqliteConnection::singleStatement(const std::string& sql)
{
    return db::singleStatement(db_, sql);
}

void SqliteConnection::checkpoint()
{
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, "Checkpoint of " + folder().string());
}

void SqliteConnection::setPageCacheSize(int kibibytes)
{
    exec("PRAGMA cache_size=-" + std::to_string(kibibytes));
}

// The pager's count of changes to the file: another connection's commit is counted once a
// transaction of this one starts reading after it, this connection's own at once.
std::optional<std::uint64_t> SqliteConnection::dataVersion()
{
    unsigned int version = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return version;
}

// Begin and commit run through the statement cache, as the savepoints do: exec would parse them
// again for every transaction.
void SqliteConnection::beginOutermost(TransactionWrites writes)
{
    const Statement begin = prepare(writes == TransactionWrites::SharedFile ? "BEGIN IMMEDIATE" : "BEGIN");
    const int rc = sqlite3_step(static_cast<SqliteStatement&>(begin.prepared()).handle());
    if (rc != SQLITE_DONE)
        throwSqliteError(db_, rc, "");
}

void SqliteConnection::commitOutermost()
{
    const Statement commit = prepare("COMMIT");
    const int rc = sqlite3_step(static_cast<SqliteStatement&>(commit.prepared()).handle());
    if (rc != SQLITE_DONE)
        throwSqliteError(nullptr, rc, std::string("The transaction was rolled back: ") + sqlite3_errmsg(db_));
}

void SqliteConnection::rollbackOutermost()
{
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// A savepoint's few texts come back posting after posting: the statement cache keeps them compiled.
void SqliteConnection::savepointCommand(const std::string& sql)
{
    prepare(sql).run();
}

bool SqliteConnection::transactionEndedByStorage() const
{
    return sqlite3_get_autocommit(db_) != 0;
}

std::int64_t SqliteConnection::schemaVersion()
{
    auto stmt = prepare("PRAGMA schema_version");
    return stmt.step() ? stmt.columnInt(0) : 0;
}

} // namespace tamdesk::db
