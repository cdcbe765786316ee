#include "db/SchemaCache.h"

namespace tamdesk::db {

std::shared_ptr<const TableInfo> SchemaCache::find(const std::string& key, const Transaction& transaction)
{
    dropIfSchemaChanged(transaction);
    const auto cached = tables_.find(key);
    return cached == tables_.end() ? nullptr : cached->second;
}

void SchemaCache::remember(const std::string& key, std::shared_ptr<const TableInfo> info)
{
    tables_[key] = std::move(info);
}

void SchemaCache::forget()
{
    tables_.clear();
    readAt_.reset();
}

void SchemaCache::drop()
{
    tables_.clear();
    version_ = -1;
    seenInTransaction_ = false;
    readAt_.reset();
}

void SchemaCache::dropIfSchemaChanged(const Transaction& transaction)
{
    // Inside a transaction that reads one snapshot, another connection's change of the schema
    // cannot show, and this connection's own changes drop the cached definitions: one look per
    // transaction is enough. The entries go stale only when a later transaction finds another
    // version.
    if (seenInTransaction_ && transaction.open)
        return;
    // A transaction that writes the shared file has read the file's data version as it began:
    // when nothing was committed since the schema version was read, by another connection or by a
    // transaction of this one that changed the schema (forget), the schema is as it was, and the
    // entries stand without reading it again. A storage without a data version always reads it.
    if (transaction.holdsSharedWrite && readAt_ && dataVersion_() == readAt_) {
        seenInTransaction_ = true;
        return;
    }
    const std::int64_t version = schemaVersion_();
    readAt_ = dataVersion_();
    seenInTransaction_ = transaction.open && transaction.oneSnapshot;
    if (version != version_) {
        tables_.clear();
        version_ = version;
    }
}

} // namespace tamdesk::db
