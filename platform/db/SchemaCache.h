#pragma once
// SchemaCache (internal): a connection's table definitions read from the catalogue tables, by
// lower-case base name, with the schema version they were read at.
//
// An entry is stale once the schema changed: by another connection, which shows as another schema
// version, or by this connection (forget), or by a transaction rolled back or failed (drop). A
// stale look-up finds nothing, and the caller reads the catalogue again. The version is read once
// per transaction that reads one snapshot (every transaction on a file, a read snapshot on a
// server), at every look-up otherwise (outside a transaction, and in a server's write transaction,
// which sees other sessions' commits). A transaction that holds the shared write lock does not
// read it at all while the storage's data version is still the one it was read at: nothing was
// committed since, by another connection or by a transaction of this one that changed the schema.
#include "db/Catalogue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace tamdesk::db {

class SchemaCache {
public:
    // What the cache reads of its storage: the schema version (Connection::schemaVersion) and the
    // data version of the shared tables, none where the storage cannot tell (Connection::dataVersion).
    using SchemaVersion = std::function<std::int64_t()>;
    using DataVersion = std::function<std::optional<std::uint64_t>()>;
    SchemaCache(SchemaVersion schemaVersion, DataVersion dataVersion)
        : schemaVersion_(std::move(schemaVersion)), dataVersion_(std::move(dataVersion))
    {
    }

    // The connection's transaction as a look-up meets it.
    struct Transaction {
        bool open = false;
        bool oneSnapshot = false;      // it reads one snapshot from its beginning to its end
        bool holdsSharedWrite = false; // it holds the write lock of the shared tables
    };
    std::shared_ptr<const TableInfo> find(const std::string& key, const Transaction& transaction);
    void remember(const std::string& key, std::shared_ptr<const TableInfo> info);
    // This connection changed the schema.
    void forget();
    // The open transaction was rolled back or failed: its catalogue changes are undone.
    void drop();

    // Whether the version read in the outermost transaction, which is about to commit, still holds
    // once it has: nothing else wrote the shared tables while it held their write lock, and a
    // change of the schema by this connection forgot when the version was read (forget).
    bool holdsThroughCommit(bool holdsSharedWrite) const
    {
        return holdsSharedWrite && seenInTransaction_ && readAt_;
    }
    // The transaction committed and the version held through it, as of the data version now.
    void committedAsRead() { readAt_ = dataVersion_(); }
    void transactionEnded() { seenInTransaction_ = false; }

private:
    void dropIfSchemaChanged(const Transaction& transaction);

    SchemaVersion schemaVersion_;
    DataVersion dataVersion_;
    std::unordered_map<std::string, std::shared_ptr<const TableInfo>> tables_;
    std::int64_t version_ = -1;
    bool seenInTransaction_ = false;       // read in the open transaction, which holds one snapshot
    std::optional<std::uint64_t> readAt_; // the data version as the schema version was read
};

} // namespace tamdesk::db
