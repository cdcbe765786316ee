#pragma once
// Connection (internal): one SQLite connection of one owner to one database folder, with its cached
// statements, its transaction levels and the record locks whose release waits for the end of the
// outermost transaction. Nothing outside the engine includes this header.
#include "db/Catalogue.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamdesk::db {

class Value;

// Raises the engine error for a SQLite result code, with SQLite's message below `context`.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const std::string& context);

// A cached prepared statement in use: binds values, steps, and resets when it goes out of scope,
// so no statement stays open (and holds no read snapshot) between calls.
class Statement {
public:
    // An owned statement is finalized when done; a cached one is only reset.
    Statement(sqlite3* db, sqlite3_stmt* stmt, bool owned = false) : db_(db), stmt_(stmt), owned_(owned) {}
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
    bool owned_;
};

class Connection {
public:
    static constexpr int BusyTimeoutMs = 5000;
    static constexpr std::int64_t WalSizeLimit = 64 * 1024 * 1024; // bytes the -wal file keeps

    explicit Connection(const std::filesystem::path& folder);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    sqlite3* handle() const { return db_; }

    // Cached by text; while the cached one is in use (a nested read of the same text), a fresh one.
    Statement prepare(const std::string& sql);
    void exec(const std::string& sql);

    // Transaction levels; the SQLite transaction starts at the first write (writeTo).
    void begin();
    void commit();
    void rollback();
    int depth() const { return static_cast<int>(levels_.size()); }
    // Called before every write: opens the SQLite transaction (IMMEDIATE for the shared file) and
    // the savepoints of the levels opened so far.
    void writeTo(bool sharedFile);
    bool holdsSharedWrite() const { return sharedWrite_; }
    // Runs `release` at the end of the outermost transaction, or now when none is open.
    void releaseAtEnd(std::function<void()> release);

    // Definitions read from the catalogue tables, dropped when the schema changes.
    std::map<std::string, std::shared_ptr<const TableInfo>> tableCache;
    void dropCacheIfSchemaChanged();

private:
    void finishOutermost();

    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::vector<bool> levels_; // per level: savepoint opened
    bool begun_ = false;
    bool sharedWrite_ = false;
    std::vector<std::function<void()>> pendingReleases_;
    std::int64_t schemaVersion_ = -1;
    std::chrono::steady_clock::time_point busySince_;
};

} // namespace tamdesk::db
