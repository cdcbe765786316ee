#pragma once
// StorageDriver (internal): what one storage does under a connection, and nothing else: its
// session, its SQL, its transactions and the state of its file. SQLite files (SqliteConnection) and
// a PostgreSQL server (PgConnection) each answer it in their own way; what the engine keeps of a
// connection (its levels, its open reads, its caches) stands above it and holds no storage's state.
// It holds no data of its own.
#include "db/ConnectWait.h"
#include "db/Statement.h"
#include "db/TransactionWrites.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tamdesk::db {

class SqlDialect;

class StorageDriver {
public:
    virtual ~StorageDriver() = default;

    // Whether the folder lives on a PostgreSQL server rather than in SQLite files.
    virtual bool onServer() const = 0;
    // How the storage spells its SQL, and what it does with it: chosen once, with the storage.
    virtual const SqlDialect& dialect() const = 0;

    // The session. Whether the server ended the connection or it was cut off (the keepalives tell
    // within seconds), from what has reached it, without a round trip; never for SQLite files.
    virtual bool lost() = 0;
    // Makes a lost server connection again in place, on a new session, and takes the locks it held
    // again (LockManager::takeAgain); true when the connection is not lost (anymore). Never while
    // a transaction is open on it, which ended with the session: the connection stays lost then.
    // The owner's private tables outlive the session; its queries' results, tables of the session
    // (sessionTable), are read again at their next use (Connection::session tells them it changed).
    // Made without waiting (ConnectWait::NoWait), the new session is only begun, and taken a step
    // further at each call, false until it is made or given up (connecting tells).
    virtual bool makeAgain(ConnectWait wait) = 0;
    // Whether a new session is being made without waiting.
    virtual bool connecting() const = 0;
    // Whether the connection, made again, found its folder's database gone: another workstation
    // deleted the company while the connection was lost. It stays lost.
    virtual bool gone() const = 0;

    // The SQL. A statement compiled anew; `keep`: it stays in the statement cache, for long use.
    virtual std::shared_ptr<PreparedStatement> compile(const std::string& sql, bool keep) = 0;
    virtual void exec(const std::string& sql) = 0;
    // The SQL name of a table in one of the connection's schemas ("main": the folder's shared
    // tables, "temp": the owner's private ones).
    virtual std::string qualified(std::string_view schema, std::string_view sqlName) const = 0;
    // The SQL name of a table that lives and dies with the session (a query's result).
    virtual std::string sessionTable(std::string_view sqlName) const = 0;
    // The query `sql`, one statement: InvalidRequest when a second follows the first. On a SQLite
    // file, the statement's text alone, without the semicolon that closes it and what follows.
    virtual std::string singleStatement(const std::string& sql) = 0;
    // The identity of the row the connection inserted last (SQLite; the server returns it as a row).
    virtual std::int64_t lastInsertId() const = 0;

    // The transactions. The outermost transaction begins at once, with the shared write lock
    // (waited for with the busy timeout) when it writes the shared tables.
    virtual void beginOutermost(TransactionWrites writes) = 0;
    // Commits the outermost transaction; raises the storage's error when the commit fails.
    virtual void commitOutermost() = 0;
    virtual void rollbackOutermost() = 0; // never raises
    // A savepoint's command (SAVEPOINT, RELEASE, ROLLBACK TO), run as the storage runs them best.
    virtual void savepointCommand(const std::string& sql) = 0;
    // Whether the storage ended the open transaction itself after a failure.
    virtual bool transactionEndedByStorage() const = 0;
    // Whether a failed statement left the open transaction unable to commit.
    virtual bool transactionFailed() const = 0;
    // Whether a write transaction reads other connections' commits as they come (a server's, READ
    // COMMITTED) rather than one snapshot from its beginning (SQLite's).
    virtual bool writesReadLatest() const = 0;
    // Whether a writer may check what it will write inside its write transaction (CheckingSnapshot):
    // the transaction shuts out every other writer from its beginning to its end, so nothing it
    // reads changes meanwhile, and the lookups of the check, forward-only queries, read inside it.
    // A server's transaction shuts other writers out as well (see PgConnection), but its queries
    // are copied into a table of the session, which a write transaction may not fill.
    virtual bool writesAlone() const = 0;
    // While off, a transaction that writes the shared file fails as busy at once when another
    // connection holds the file's write lock, instead of waiting for it up to the busy timeout.
    // A storage whose transactions take no such lock as they begin has nothing to switch.
    virtual void setWaitsWhenBusy(bool waits) = 0;

    // The file and the schema. Copies every committed change into the folder's file (nothing to do
    // on a server).
    virtual void checkpoint() = 0;
    virtual void setPageCacheSize(int kibibytes) = 0;
    // A number that changes whenever the folder's shared tables change, by this connection or
    // another, as the current transaction sees them; none where the storage cannot tell (a server).
    virtual std::optional<std::uint64_t> dataVersion() = 0;
    // The version of the shared tables' definitions, which other connections' changes move on.
    virtual std::int64_t schemaVersion() = 0;
    // Counts a change of the shared tables' definitions, for other connections' caches.
    virtual void noteSchemaChange() = 0;
    // The statement that makes the owner's private catalogue if missing, as the storage spells it.
    virtual std::string privateCatalogueSql() const = 0;
};

} // namespace tamdesk::db
