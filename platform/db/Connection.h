#pragma once
// Connection (internal): one connection of one owner to one database folder, with its cached
// statements, its transaction levels and the record locks whose release waits for the end of the
// outermost transaction. A folder of SQLite files and a schema on a PostgreSQL server each have
// their own kind of connection; what differs in the SQL they speak is told by the connection.
// Nothing outside the engine includes this header.
#include "db/Catalogue.h"
#include "db/ConnectWait.h"
#include "db/LockManager.h"
#include "db/SchemaCache.h"
#include "db/Statement.h"
#include "db/StatementCache.h"
#include "db/TransactionWrites.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::db {

class EDBEngineError;

class Connection {
public:
    static constexpr int BusyTimeoutMs = 5000;

    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Whether the folder lives on a PostgreSQL server (PgConnection) rather than in SQLite files.
    virtual bool onServer() const { return false; }
    // Whether the server ended the connection or it was cut off (the keepalives tell within
    // seconds), from what has reached it, without a round trip; never for SQLite files.
    virtual bool lost() { return false; }
    // Makes a lost server connection again in place, on a new session, and takes the locks it held
    // again (LockManager::takeAgain); true when the connection is not lost (anymore). Never while
    // a transaction is open on it, which ended with the session: the connection stays lost then.
    // The owner's private tables outlive the session; its queries' results, tables of the session
    // (sessionTable), are read again at their next use (session tells them it changed).
    // Made without waiting (ConnectWait::NoWait), the new session is only begun, and taken a step
    // further at each call, false until it is made or given up (connecting tells).
    virtual bool makeAgain(ConnectWait) { return !lost(); }
    // Whether a new session is being made without waiting.
    virtual bool connecting() const { return false; }
    // Whether the connection, made again, found its folder's database gone: another workstation
    // deleted the company while the connection was lost. It stays lost.
    virtual bool gone() const { return false; }
    // What a save on the lost connection is told: the company gone, or the connection lost.
    EDBEngineError lostError() const;
    // The number of the session the connection stands on: it changes each time it is made again.
    std::uint64_t session() const { return session_; }
    // The SQL name of a table that lives and dies with the session (a query's result).
    virtual std::string sessionTable(std::string_view sqlName) const = 0;

    // Cached by text (StatementCache).
    Statement prepare(const std::string& sql) { return statements_.prepare(sql); }

    // A query read straight from its statement by a forward-only dataset, between calls: the
    // statement (never a cached one) holds its read snapshot until the dataset has read it to the
    // end or lets go. A write or a write transaction beginning on the connection first ends every
    // such read (resets its statement and marks it cut), since SQLite cannot move a connection's
    // older snapshot on to write and the read must not see the connection's own writes.
    struct ForwardRead {
        std::shared_ptr<PreparedStatement> statement;
        bool cut = false;
    };
    std::shared_ptr<ForwardRead> openForwardRead(const std::string& sql);
    std::size_t cachedStatements() const { return statements_.size(); }

    // The tables whose rows a read is handing out one at a time (Table::forEachByKeyPrefix), each
    // named once per such read while it lasts: a write of their rows must wait for its end.
    void startReadingRows(const std::string& table) { tablesBeingRead_.push_back(table); }
    void stopReadingRows(const std::string& table);
    bool readingRows(const std::string& table) const;

    virtual void exec(const std::string& sql) = 0;

    // The SQL name of a table in one of the connection's schemas ("main": the folder's shared
    // tables, "temp": the owner's private ones).
    virtual std::string qualified(std::string_view schema, std::string_view sqlName) const = 0;
    // The query `sql`, one statement: InvalidRequest when a second follows the first. On a SQLite
    // file, the statement's text alone, without the semicolon that closes it and what follows.
    virtual std::string singleStatement(const std::string& sql) = 0;
    // Copies every committed change into the folder's file (nothing to do on a server).
    virtual void checkpoint() {}
    virtual void setPageCacheSize(int /*kibibytes*/) {}
    // A number that changes whenever the folder's shared tables change, by this connection or
    // another, as the current transaction sees them; none where the storage cannot tell (a server).
    virtual std::optional<std::uint64_t> dataVersion() { return std::nullopt; }
    // Whether a writer may check what it will write inside its write transaction (CheckingSnapshot):
    // the transaction shuts out every other writer from its beginning to its end, so nothing it
    // reads changes meanwhile, and the lookups of the check, forward-only queries, read inside it.
    // A server's transaction shuts other writers out as well (see PgConnection), but its queries
    // are copied into a table of the session, which a write transaction may not fill.
    virtual bool writesAlone() const { return false; }
    // While off, a transaction that writes the shared file fails as busy at once when another
    // connection holds the file's write lock, instead of waiting for it up to the busy timeout.
    // A storage whose transactions take no such lock as they begin has nothing to switch.
    virtual void setWaitsWhenBusy(bool /*waits*/) {}
    // One read of the shared file, so that the transaction open holds its snapshot from here on: a
    // deferred transaction reads nothing until its first statement.
    void readSharedFile();
    // The identity of the row the connection inserted last (SQLite; the server returns it as a row).
    virtual std::int64_t lastInsertId() const { return 0; }
    // Counts a change of the shared tables' definitions, for other connections' caches.
    virtual void noteSchemaChange() {}

    // Transaction levels, each owned by whoever began it (a Transaction, a Database). The
    // outermost level begins the storage's transaction at once, with the shared write lock (waited
    // for with the busy timeout) when it writes the shared tables; a nested level is a savepoint
    // named after its depth.
    using LevelId = std::uint64_t;
    LevelId begin(TransactionWrites writes); // InvalidRequest: a shared writer inside a level that is not one
    // Commits the level: InvalidRequest when it has levels open inside it or was already ended
    // (rolled back by an enclosing level). A failed outermost commit rolls back and raises.
    void commit(LevelId level);
    // Rolls back the level and every level inside it; a level already ended is left alone.
    void rollback(LevelId level);
    bool isOpen(LevelId level) const;
    int depth() const { return static_cast<int>(levels_.size()); }
    // Called before every write: a write to the shared tables inside a level that does not write
    // them raises InvalidRequest.
    void writeTo(bool sharedFile);
    // Whether the open transaction has written the shared tables, in any of its levels (one rolled
    // back since included). SQLite counts a change of the file only once it is committed, so the
    // transaction's own writes are known from here.
    bool wroteSharedTables() const { return wroteSharedTables_; }
    // The same of any table, the owner's private ones included.
    bool wroteTables() const { return wroteTables_; }
    bool holdsSharedWrite() const { return !levels_.empty() && levels_.front().writes == TransactionWrites::SharedFile; }
    // Whether an open level writes (the shared file or private tables); a read snapshot does not.
    bool inWriteTransaction() const;
    // Runs `release` at the end of the outermost transaction, or now when none is open.
    void releaseAtEnd(std::function<void()> release);
    // Gives back `locks` (LockManager::release) at the end of the outermost transaction, or now
    // when none is open; those given back at one end go back together.
    void releaseAtEnd(std::vector<HeldLock>&& locks);

    // Definitions read from the catalogue tables, by lower-case base name: nothing once stale
    // (SchemaCache), and the caller reads the catalogue again.
    std::shared_ptr<const TableInfo> cachedTable(const std::string& key);
    void rememberTable(const std::string& key, std::shared_ptr<const TableInfo> info)
    {
        schemas_.remember(key, std::move(info));
    }
    void forgetTables() { schemas_.forget(); }

    // The owner's private catalogue (the "__catalogue" listing its private tables, in TEMP on a file
    // and in the connection's work schema on a server) comes with its first private table, not with
    // the connection: on a server it costs a schema and catalogue writes, and most connections
    // never make a private table.
    // Look-ups leave the private catalogue out while the connection has none.
    bool hasPrivateCatalogue() const { return privateCatalogueDepth_.has_value(); }
    // Makes the private catalogue when missing, within the open level: rolling that level back
    // takes it away again, as it takes away the table that needed it.
    void makePrivateCatalogue();

protected:
    explicit Connection(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // What each storage does for the levels.
    virtual std::shared_ptr<PreparedStatement> compile(const std::string& sql, bool keep) = 0;
    virtual void beginOutermost(TransactionWrites writes) = 0;
    // Commits the outermost transaction; raises the storage's error when the commit fails.
    virtual void commitOutermost() = 0;
    virtual void rollbackOutermost() = 0; // never raises
    // Whether the storage ended the open transaction itself after a failure.
    virtual bool transactionEndedByStorage() const = 0;
    // Whether a failed statement left the open transaction unable to commit.
    virtual bool transactionFailed() const { return false; }
    virtual std::int64_t schemaVersion() = 0;
    // The statement that makes the private catalogue if missing, as the storage spells it.
    virtual std::string privateCatalogueSql() const = 0;

    // Called by the destructors of the storages: rolls back and gives back the pending locks.
    void closeLevels();
    // The connection stands on a new session (made again after it was lost).
    void sessionMadeAgain() { ++session_; }
    void dropStatements() { statements_.clear(); }

private:
    struct Level {
        LevelId id;
        TransactionWrites writes;
    };
    void finishOutermost();
    // Gives back what waits for the end of the transaction.
    void releasePending();
    void cutForwardReads();
    void savepoint(const char* command, std::size_t depth);
    std::vector<Level>::iterator find(LevelId level);
    // After levels ended (committed when `kept`, else rolled back): the private catalogue goes with
    // the level that made it unless that level was kept.
    void levelsEnded(bool kept);

    std::filesystem::path folder_;
    StatementCache statements_{[this](const std::string& sql, bool keep) { return compile(sql, keep); }};
    std::vector<Level> levels_; // outermost first
    bool wroteSharedTables_ = false; // by the open transaction; cleared when the next one begins
    bool wroteTables_ = false;       // likewise
    LevelId nextLevel_ = 1;
    std::vector<HeldLock> pendingLocks_;
    std::vector<std::function<void()>> pendingReleases_;
    SchemaCache schemas_{[this] { return schemaVersion(); }, [this] { return dataVersion(); }};
    std::vector<std::weak_ptr<ForwardRead>> forwardReads_; // the open ones, and some ended
    std::vector<std::string> tablesBeingRead_;
    // The number of levels open when the private catalogue was made, lowered as they commit (0:
    // it stays whatever happens); none while the connection has no private catalogue.
    std::optional<std::size_t> privateCatalogueDepth_;
    std::uint64_t session_ = 1;
};

} // namespace tamdesk::db
