#include "db/ReadSnapshot.h"

#include "db/Connection.h"
#include "db/Database.h"

namespace tamdesk::db {

ReadSnapshot::ReadSnapshot(Database& db) : db_(db)
{
    db_.startTransaction();
    try {
        // A deferred transaction with one read of the shared file holds that read's snapshot.
        db_.connection().writeTo(false);
        auto pin = db_.connection().prepare("SELECT count(*) FROM main.__catalogue");
        pin.step();
    } catch (...) {
        db_.rollback();
        throw;
    }
}

ReadSnapshot::~ReadSnapshot()
{
    try {
        db_.commit();
    } catch (...) {
        // Ending a read-only transaction loses nothing.
    }
}

} // namespace tamdesk::db
