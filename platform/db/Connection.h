#pragma once
// Connection (internal): one connection of one owner to one database folder. It stands on its
// storage (StorageDriver: a folder of SQLite files, SqliteConnection, or a schema on a PostgreSQL
// server, PgConnection) and keeps, each a part of its own, its transaction levels
// (TransactionLevels), its open reads (OpenReads), its compiled statements (StatementCache) and the
// table definitions it read (SchemaCache). A lost server connection is made again in one place,
// before whatever the engine reads or writes on it (makeAgainIfLost).
// Nothing outside the engine includes this header.
#include "db/Catalogue.h"
#include "db/OpenReads.h"
#include "db/SchemaCache.h"
#include "db/Statement.h"
#include "db/StatementCache.h"
#include "db/StorageDriver.h"
#include "db/TransactionLevels.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tamdesk::db {

class EDBEngineError;

class Connection : public StorageDriver {
public:
    static constexpr int BusyTimeoutMs = 5000;

    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Makes the connection again when it was lost, with the locks it held, before a read or a write
    // begun outside any transaction (Database::connection): the one place where the engine does, so
    // that whatever a module does first once the server is back goes through. When the server
    // cannot be reached, or the company is gone, raises what a save is told (lostError).
    void makeAgainIfLost();
    // Its owner forgot it (Owner::dropLostConnections): it stays lost.
    void leaveLost() { leftLost_ = true; }
    // What a save on the lost connection is told: the company gone, or the connection lost.
    EDBEngineError lostError() const;
    // The number of the session the connection stands on: it changes each time it is made again.
    std::uint64_t session() const { return session_; }

    // Cached by text (StatementCache).
    Statement prepare(const std::string& sql) { return statements_.prepare(sql); }
    std::size_t cachedStatements() const { return statements_.size(); }
    // One read of the shared file, so that the transaction open holds its snapshot from here on: a
    // deferred transaction reads nothing until its first statement.
    void readSharedFile();

    TransactionLevels& levels() { return levels_; }
    const TransactionLevels& levels() const { return levels_; }
    OpenReads& reads() { return reads_; }

    // Definitions read from the catalogue tables, by lower-case base name: nothing once stale
    // (SchemaCache), and the caller reads the catalogue again.
    std::shared_ptr<const TableInfo> cachedTable(const std::string& key);
    void rememberTable(const std::string& key, std::shared_ptr<const TableInfo> info)
    {
        schemas_.remember(key, std::move(info));
    }
    void forgetTables() { schemas_.forget(); }

protected:
    explicit Connection(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Called by the destructors of the storages: rolls back and gives back the pending locks.
    void closeLevels() { levels_.close(); }
    // The connection stands on a new session (made again after it was lost).
    void sessionMadeAgain() { ++session_; }
    void dropStatements() { statements_.clear(); }

private:
    std::filesystem::path folder_;
    StatementCache statements_{[this](const std::string& sql, bool keep) { return compile(sql, keep); }};
    SchemaCache schemas_{[this] { return schemaVersion(); }, [this] { return dataVersion(); }};
    OpenReads reads_{*this};
    TransactionLevels levels_{*this, schemas_, reads_};
    std::uint64_t session_ = 1;
    bool leftLost_ = false;
};

} // namespace tamdesk::db
