#pragma once
// Connection (internal): one SQLite connection of one owner to one database folder, with its cached
// statements, its transaction levels and the record locks whose release waits for the end of the
// outermost transaction. Nothing outside the engine includes this header.
#include "db/Catalogue.h"
#include "db/TransactionWrites.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamdesk::db {

class Value;

// Raises the engine error for a SQLite result code, with SQLite's message below `context`.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const std::string& context);

// A prepared statement in use: binds values, steps, and resets when it goes out of scope, so no
// statement stays open (and holds no read snapshot) between calls. It keeps its compiled form alive
// even when the cache lets go of it meanwhile.
class Statement {
public:
    Statement(sqlite3* db, std::shared_ptr<sqlite3_stmt> stmt) : db_(db), stmt_(stmt.get()), hold_(std::move(stmt)) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int position, const Value& value); // 1-based
    void bindAll(const std::vector<Value>& values, int first = 1);
    bool step();   // true while a row is available
    void run();    // steps to the end (a write)
    int columnCount() const { return sqlite3_column_count(stmt_); }
    std::int64_t columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string columnText(int column) const;
    bool columnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    // Reads a column as a value of the given field type.
    Value column(int column, FieldType type) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    std::shared_ptr<sqlite3_stmt> hold_;
};

class Connection {
public:
    static constexpr int BusyTimeoutMs = 5000;
    static constexpr std::int64_t WalSizeLimit = 64 * 1024 * 1024; // bytes the -wal file keeps
    // Compiled statements kept for reuse; the least recently used goes first.
    static constexpr std::size_t StatementCacheSize = 200;

    explicit Connection(const std::filesystem::path& folder);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    sqlite3* handle() const { return db_; }
    // The server connection of a folder that lives on a PostgreSQL server (null for SQLite files):
    // session-level locks taken on it belong to this owner and end with the connection.
    PGconn* serverHandle() const { return nullptr; }

    // Cached by text; while the cached one is in use (a nested read of the same text), a fresh one.
    Statement prepare(const std::string& sql);
    std::size_t cachedStatements() const { return statements_.size(); }
    void exec(const std::string& sql);

    // Transaction levels, each owned by whoever began it (a Transaction, a Database). The
    // outermost level begins the SQLite transaction at once: IMMEDIATE (the shared file's write lock
    // first, waited for with the busy timeout) when it writes the shared file, deferred otherwise;
    // a nested level is a savepoint named after it.
    using LevelId = std::uint64_t;
    LevelId begin(TransactionWrites writes); // InvalidRequest: a shared writer inside a level that is not one
    // Commits the level: InvalidRequest when it has levels open inside it or was already ended
    // (rolled back by an enclosing level). A failed outermost commit rolls back and raises.
    void commit(LevelId level);
    // Rolls back the level and every level inside it; a level already ended is left alone.
    void rollback(LevelId level);
    bool isOpen(LevelId level) const;
    int depth() const { return static_cast<int>(levels_.size()); }
    // Called before every write: a write to the shared file inside a level that does not write it
    // raises InvalidRequest.
    void writeTo(bool sharedFile);
    bool holdsSharedWrite() const { return !levels_.empty() && levels_.front().writes == TransactionWrites::SharedFile; }
    // Whether an open level writes (the shared file or private tables); a read snapshot does not.
    bool inWriteTransaction() const;
    // Runs `release` at the end of the outermost transaction, or now when none is open.
    void releaseAtEnd(std::function<void()> release);

    // Definitions read from the catalogue tables, dropped when the schema changes.
    std::map<std::string, std::shared_ptr<const TableInfo>> tableCache;
    void dropCacheIfSchemaChanged();

private:
    struct Level {
        LevelId id;
        TransactionWrites writes;
    };
    void finishOutermost();
    void dropCachedDefinitions();
    std::vector<Level>::iterator find(LevelId level);

    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    using CachedStatement = std::pair<std::string, std::shared_ptr<sqlite3_stmt>>;
    std::list<CachedStatement> recentStatements_; // most recently used first
    std::unordered_map<std::string, std::list<CachedStatement>::iterator> statements_;
    std::vector<Level> levels_; // outermost first
    LevelId nextLevel_ = 1;
    std::vector<std::function<void()>> pendingReleases_;
    std::int64_t schemaVersion_ = -1;
    std::chrono::steady_clock::time_point busySince_;
};

} // namespace tamdesk::db
