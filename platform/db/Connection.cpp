#include "db/Connection.h"

#include "core/Error.h"
#include "core/Text.h"
#include "db/Value.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace tamdesk::db {

namespace {

// Waits for another connection's write lock with short pauses that grow and vary at random, so
// that several waiting writers do not starve one another, up to the busy timeout.
int busyWait(void* started, int attempt)
{
    using Clock = std::chrono::steady_clock;
    auto& since = *static_cast<Clock::time_point*>(started);
    if (attempt == 0)
        since = Clock::now();
    if (Clock::now() - since >= std::chrono::milliseconds(Connection::BusyTimeoutMs))
        return 0;
    thread_local std::minstd_rand random(std::random_device{}());
    const int ceiling = std::min(1 << std::min(attempt, 6), 50); // 1 ms growing to 50 ms
    std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % (ceiling * 1000)));
    return 1;
}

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

Statement::~Statement()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::bind(int position, const Value& value)
{
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case Value::Kind::Null:
        rc = sqlite3_bind_null(stmt_, position);
        break;
    case Value::Kind::Integer:
        rc = sqlite3_bind_int64(stmt_, position, value.toInt());
        break;
    case Value::Kind::Logical:
        rc = sqlite3_bind_int(stmt_, position, value.toBool() ? 1 : 0);
        break;
    case Value::Kind::Money:
        rc = sqlite3_bind_int64(stmt_, position, value.toMoney().raw());
        break;
    case Value::Kind::Float:
        rc = sqlite3_bind_double(stmt_, position, value.toDouble());
        break;
    case Value::Kind::Text:
        rc = sqlite3_bind_text(stmt_, position, value.text()->data(), int(value.text()->size()), SQLITE_TRANSIENT);
        break;
    case Value::Kind::Date:
    case Value::Kind::Time: {
        const std::string text = value.toText();
        rc = sqlite3_bind_text(stmt_, position, text.data(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Kind::Bytes: {
        const Bytes bytes = value.toBytes();
        rc = sqlite3_bind_blob(stmt_, position, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, "Binding a value.");
}

void Statement::bindAll(const std::vector<Value>& values, int first)
{
    for (size_t i = 0; i < values.size(); ++i)
        bind(first + int(i), values[i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwSqliteError(db_, rc, "");
}

void Statement::run()
{
    while (step()) {
    }
}

std::string Statement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
}

Value Statement::column(int column, FieldType type) const
{
    if (columnIsNull(column))
        return Value();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Smallint:
    case FieldType::AutoInc:
        return Value(columnInt(column));
    case FieldType::Float:
        return Value(sqlite3_column_double(stmt_, column));
    case FieldType::Money:
        return Value(Money::fromRaw(columnInt(column)));
    case FieldType::Logical:
        return Value(columnInt(column) != 0);
    case FieldType::Date:
        return Value(Value(columnText(column)).toDate());
    case FieldType::Time:
        return Value(Value(columnText(column)).toTime());
    case FieldType::Bytes: {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        return Value(Bytes(data, data + sqlite3_column_bytes(stmt_, column)));
    }
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        break;
    }
    return Value(columnText(column));
}

Connection::Connection(const std::filesystem::path& folder) : folder_(folder)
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
    sqlite3_busy_handler(db_, busyWait, &busySince_);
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
        exec("CREATE TEMP TABLE IF NOT EXISTS __catalogue"
             "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, definition TEXT NOT NULL)");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

Connection::~Connection()
{
    statements_.clear();
    recentStatements_.clear();
    if (!levels_.empty())
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto& release : pendingReleases_) {
        try {
            release();
        } catch (...) {
            // The owner releases whatever is left when it goes.
        }
    }
    // Statements still held by someone are finalized when they go; the connection waits for them.
    sqlite3_close_v2(db_);
}

Statement Connection::prepare(const std::string& sql)
{
    auto compile = [&](unsigned flags) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), flags, &stmt, nullptr);
        if (rc != SQLITE_OK)
            throwSqliteError(db_, rc, "");
        return std::shared_ptr<sqlite3_stmt>(stmt, sqlite3_finalize);
    };
    const auto found = statements_.find(sql);
    if (found != statements_.end()) {
        recentStatements_.splice(recentStatements_.begin(), recentStatements_, found->second);
        auto& cached = found->second->second;
        if (cached.use_count() > 1)
            return Statement(db_, compile(0));
        return Statement(db_, cached);
    }
    auto made = compile(SQLITE_PREPARE_PERSISTENT);
    recentStatements_.emplace_front(sql, made);
    statements_.emplace(sql, recentStatements_.begin());
    if (recentStatements_.size() > StatementCacheSize) {
        statements_.erase(recentStatements_.back().first);
        recentStatements_.pop_back();
    }
    return Statement(db_, std::move(made));
}

void Connection::exec(const std::string& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, "");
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
    if (levels_.empty()) {
        exec(writes == TransactionWrites::SharedFile ? "BEGIN IMMEDIATE" : "BEGIN");
    } else {
        if (writes == TransactionWrites::SharedFile && levels_.back().writes != TransactionWrites::SharedFile)
            throw EDBEngineError(ErrorCode::InvalidRequest,
                                 "A transaction that writes the shared file cannot begin inside one that does not.");
        exec("SAVEPOINT level" + std::to_string(id));
    }
    levels_.push_back({id, writes});
    return id;
}

void Connection::writeTo(bool sharedFile)
{
    if (sharedFile && !levels_.empty() && levels_.back().writes != TransactionWrites::SharedFile)
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "A write to the shared file inside a transaction made without one; say when the "
                             "transaction begins that it writes the shared file.");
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
        exec("RELEASE level" + std::to_string(level));
        levels_.pop_back();
        return;
    }
    if (sqlite3_get_autocommit(db_)) {
        // The database ended the transaction itself after a failure: nothing of it was kept.
        levels_.clear();
        finishOutermost();
        throw EDBEngineError(ErrorCode::StorageFailure, "The transaction was rolled back by the database.");
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &message);
    sqlite3_free(message);
    levels_.clear();
    if (rc != SQLITE_OK) {
        // A failed commit rolls back at once: nothing of the transaction stays pending.
        const std::string detail = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        dropCachedDefinitions();
        finishOutermost();
        throwSqliteError(nullptr, rc, "The transaction was rolled back: " + detail);
    }
    finishOutermost();
}

void Connection::rollback(LevelId level)
{
    const auto found = find(level);
    if (found == levels_.end())
        return;
    // Rolled back catalogue changes leave cached definitions that no longer hold.
    dropCachedDefinitions();
    if (found == levels_.begin()) {
        levels_.clear();
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        finishOutermost();
        return;
    }
    levels_.erase(found, levels_.end());
    if (sqlite3_get_autocommit(db_)) {
        // The database already ended the whole transaction: so do the enclosing levels.
        levels_.clear();
        finishOutermost();
        return;
    }
    const std::string name = "level" + std::to_string(level);
    exec("ROLLBACK TO " + name);
    exec("RELEASE " + name);
}

void Connection::dropCachedDefinitions()
{
    tableCache.clear();
    schemaVersion_ = -1;
}

void Connection::finishOutermost()
{
    // Every lock is given back even when one cannot be: the transaction has ended either way, and
    // an error here must not make a successful commit look failed.
    auto releases = std::move(pendingReleases_);
    pendingReleases_.clear();
    for (auto& release : releases) {
        try {
            release();
        } catch (...) {
            // The owner gives back whatever is left when it goes.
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

void Connection::dropCacheIfSchemaChanged()
{
    std::int64_t version = 0;
    {
        auto stmt = prepare("PRAGMA schema_version");
        if (stmt.step())
            version = stmt.columnInt(0);
    }
    if (version != schemaVersion_) {
        tableCache.clear();
        schemaVersion_ = version;
    }
}

} // namespace tamdesk::db
