#pragma once
// PgConnection (internal): the connection of one owner to a database folder's schema on a
// PostgreSQL server. Its search path is the schema, after the connection's own TEMP schema (the
// owner's query results, which go with the session) and its work schema (the owner's private tables
// and their catalogue, which outlive it: PgWorkSchema). A shared-tables writer is serialised per
// schema as SQLite serialises writers of a file: its transaction begins by taking the schema's
// write lock, a transaction-level advisory lock waited for up to the busy timeout (then
// DatabaseBusy). A read snapshot is a REPEATABLE READ transaction. A lost connection is an error
// of every later call until it is made again (makeAgain).
#include "db/Connection.h"
#include "db/PgLink.h"
#include "db/SqlDialect.h"
#include "db/ServerFolder.h"

#include <map>
#include <memory>

namespace tamdesk::db {

// Gives every open server connection of the process the name (application_name) `name`.
void renameOpenServerConnections(const std::string& name);

class PgConnection final : public Connection {
public:
    PgConnection(const std::filesystem::path& folder, const ServerFolder& server); // DatabaseNotFound

    ~PgConnection() override;

    bool onServer() const override { return true; }
    const SqlDialect& dialect() const override { return SqlDialect::server(); }
    // The server connection: session-level locks taken on it belong to this owner and end with it.
    PGconn* serverHandle() const { return conn_.get(); }
    const std::shared_ptr<PGconn>& shared() const { return conn_; }

    void exec(const std::string& sql) override;
    std::string qualified(std::string_view schema, std::string_view sqlName) const override;
    std::string sessionTable(std::string_view sqlName) const override;
    std::string singleStatement(const std::string& sql) override;
    void noteSchemaChange() override;
    bool lost() override;
    bool makeAgain(ConnectWait wait) override;
    bool connecting() const override { return pending_ != nullptr; }
    bool gone() const override { return gone_; }
    std::int64_t lastInsertId() const override { return 0; } // returned as a row instead
    // The server manages its own cache and files, and its transactions take no lock as they begin.
    void checkpoint() override {}
    void setPageCacheSize(int) override {}
    void setWaitsWhenBusy(bool) override {}
    std::optional<std::uint64_t> dataVersion() override { return std::nullopt; }
    // Its queries are copied into a table of the session, which a write transaction may not fill.
    bool writesAlone() const override { return false; }
    bool writesReadLatest() const override { return true; }

    // The table and column name of a table's column, by the server's numbers for them.
    std::optional<std::pair<std::string, std::string>> columnNamed(Oid table, int column);

protected:
    std::shared_ptr<PreparedStatement> compile(const std::string& sql, bool keep) override;
    void beginOutermost(TransactionWrites writes) override;
    void commitOutermost() override;
    void rollbackOutermost() override;
    // The server prepares no transaction commands.
    void savepointCommand(const std::string& sql) override { exec(sql); }
    bool transactionEndedByStorage() const override;
    bool transactionFailed() const override;
    std::int64_t schemaVersion() override;
    std::string privateCatalogueSql() const override;

private:
    // A new session on the folder's schema, set up as every one of this connection's.
    std::shared_ptr<PGconn> openSession(PgConnHandle reached) const;
    // The server reached again, or null while it is not yet (and pending_ goes on).
    PgConnHandle reachAgain(ConnectWait wait);
    std::string searchPath() const;

    std::string server_; // the connection string
    std::shared_ptr<PGconn> conn_;
    std::unique_ptr<PendingConnection> pending_; // a session made again without waiting
    bool gone_ = false;                          // the schema was found dropped when made again
    std::string schema_;
    std::string quotedSchema_;
    std::string workSchema_; // made with the first private table
    // The key of the schema's write lock: the single-number form of the server's advisory locks,
    // which never meets a lock taken in the two-number form.
    std::int64_t writeLockKey_;
    std::uint64_t nextStatement_ = 1;
    std::map<std::pair<Oid, int>, std::optional<std::pair<std::string, std::string>>> columnNames_;
};

} // namespace tamdesk::db
