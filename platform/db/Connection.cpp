#include "db/Connection.h"

#include "core/Error.h"
#include "core/Text.h"
#include "db/Value.h"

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
    if (owned_) {
        sqlite3_finalize(stmt_);
        return;
    }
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
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    if (begun_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto& release : pendingReleases_) {
        try {
            release();
        } catch (...) {
            // The owner releases whatever is left when it goes.
        }
    }
    sqlite3_close(db_);
}

Statement Connection::prepare(const std::string& sql)
{
    auto compile = [&](unsigned flags) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), flags, &stmt, nullptr);
        if (rc != SQLITE_OK)
            throwSqliteError(db_, rc, "");
        return stmt;
    };
    auto found = statements_.find(sql);
    if (found == statements_.end())
        found = statements_.emplace(sql, compile(SQLITE_PREPARE_PERSISTENT)).first;
    else if (sqlite3_stmt_busy(found->second))
        return Statement(db_, compile(0), true);
    return Statement(db_, found->second);
}

void Connection::exec(const std::string& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, "");
}

void Connection::begin()
{
    levels_.push_back(false);
    if (begun_) {
        exec("SAVEPOINT level" + std::to_string(levels_.size()));
        levels_.back() = true;
    }
}

void Connection::writeTo(bool sharedFile)
{
    if (levels_.empty())
        return; // a single statement outside a transaction is atomic by itself
    if (!begun_) {
        exec(sharedFile ? "BEGIN IMMEDIATE" : "BEGIN");
        begun_ = true;
        sharedWrite_ = sharedFile;
        for (size_t level = 1; level < levels_.size(); ++level) {
            exec("SAVEPOINT level" + std::to_string(level + 1));
            levels_[level] = true;
        }
    }
    if (sharedFile)
        sharedWrite_ = true;
}

void Connection::commit()
{
    if (levels_.empty())
        throw EDBEngineError(ErrorCode::InvalidRequest, "Commit without a transaction.");
    if (levels_.size() > 1) {
        if (levels_.back())
            exec("RELEASE level" + std::to_string(levels_.size()));
        levels_.pop_back();
        return;
    }
    if (begun_) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK) {
            // A failed commit rolls back at once: nothing of the transaction stays pending.
            const std::string detail = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            levels_.pop_back();
            finishOutermost();
            throwSqliteError(nullptr, rc, "The transaction was rolled back: " + detail);
        }
    }
    levels_.pop_back();
    finishOutermost();
}

void Connection::rollback()
{
    if (levels_.empty())
        throw EDBEngineError(ErrorCode::InvalidRequest, "Rollback without a transaction.");
    if (levels_.size() > 1) {
        if (levels_.back()) {
            const std::string name = "level" + std::to_string(levels_.size());
            exec("ROLLBACK TO " + name);
            exec("RELEASE " + name);
        }
        levels_.pop_back();
        return;
    }
    if (begun_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // A rolled-back catalogue change leaves cached definitions that no longer hold.
    tableCache.clear();
    schemaVersion_ = -1;
    levels_.pop_back();
    finishOutermost();
}

void Connection::finishOutermost()
{
    begun_ = false;
    sharedWrite_ = false;
    auto releases = std::move(pendingReleases_);
    pendingReleases_.clear();
    for (auto& release : releases)
        release();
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
