#include "db/ReadSnapshot.h"

#include "db/Connection.h"
#include "db/Database.h"

namespace tamdesk::db {

ReadSnapshot::ReadSnapshot(Database& db) : db_(db), level_(db.beginLevel(TransactionWrites::Nothing))
{
    try {
        // A deferred transaction with one read of the shared file holds that read's snapshot.
        auto& connection = db_.connection();
        connection.readSharedFile();
        state_ = connection.dataVersion();
    } catch (...) {
        db_.rollbackLevel(level_);
        throw;
    }
}

ReadSnapshot::~ReadSnapshot()
{
    try {
        db_.commitLevel(level_);
    } catch (...) {
        // Ending a read-only transaction loses nothing.
    }
}

} // namespace tamdesk::db
