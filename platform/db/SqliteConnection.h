#pragma once
// SqliteConnection (internal): the connection of one owner to the SQLite file of a database folder
// (WAL, synchronous=FULL, the case-insensitive collation, a busy wait of five seconds).
#include "db/Connection.h"
#include "db/SqlDialect.h"

#include <sqlite3.h>

#include <chrono>

namespace tamdesk::db {

// Raises the engine error for a SQLite result code, with SQLite's message below `context`.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const std::string& context);

class SqliteConnection final : public Connection {
public:
    static constexpr std::int64_t WalSizeLimit = 64 * 1024 * 1024; // bytes the -wal file keeps
    // The longest pause of a writer waiting for another connection's write lock between two looks
    // at it (GivingWay.h pauses longer).
    static constexpr int LongestBusyPauseMs = 10;

    explicit SqliteConnection(const std::filesystem::path& folder);
    ~SqliteConnection() override;

    sqlite3* handle() const { return db_; }
    bool onServer() const override { return false; }
    const SqlDialect& dialect() const override { return SqlDialect::file(); }
    // A file is never lost: it has no session to make again.
    bool lost() override { return false; }
    bool makeAgain(ConnectWait) override { return true; }
    bool connecting() const override { return false; }
    bool gone() const override { return false; }
    void exec(const std::string& sql) override;
    std::string qualified(std::string_view schema, std::string_view sqlName) const override;
    std::string sessionTable(std::string_view sqlName) const override { return qualified("temp", sqlName); }
    std::string singleStatement(const std::string& sql) override;
    void checkpoint() override;
    void setPageCacheSize(int kibibytes) override;
    std::optional<std::uint64_t> dataVersion() override;
    bool writesAlone() const override { return true; }
    bool writesReadLatest() const override { return false; }
    void setWaitsWhenBusy(bool waits) override { busy_.waits = waits; }
    std::int64_t lastInsertId() const override { return sqlite3_last_insert_rowid(db_); }
    // The schema's version moves by itself (PRAGMA schema_version).
    void noteSchemaChange() override {}

protected:
    std::shared_ptr<PreparedStatement> compile(const std::string& sql, bool keep) override;
    void beginOutermost(TransactionWrites writes) override;
    void commitOutermost() override;
    void rollbackOutermost() override;
    void savepointCommand(const std::string& sql) override;
    bool transactionEndedByStorage() const override;
    bool transactionFailed() const override { return false; }
    std::int64_t schemaVersion() override;
    std::string privateCatalogueSql() const override;

private:
    sqlite3* db_ = nullptr;
    // What the busy handler reads: whether to wait at all, and since when it waits.
    struct BusyWait {
        bool waits = true;
        std::chrono::steady_clock::time_point since;
    };
    BusyWait busy_;
    static int busyWait(void* state, int attempt); // SQLite's busy handler over busy_
};

} // namespace tamdesk::db
