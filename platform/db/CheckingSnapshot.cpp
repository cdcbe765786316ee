#include "db/CheckingSnapshot.h"

#include "db/Owner.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"

namespace tamdesk::db {

CheckingSnapshot::CheckingSnapshot(Database& db)
{
    // A posting begins here: the module's server connections lost since its entry was typed are
    // made again first, with their locks, so that a posting once the server is back goes through
    // without waiting for the module's watch; while the server cannot be reached, the snapshot's
    // first statement says so.
    db.owner().makeLostConnectionsAgain();
    if (db.connection().writesAlone()) {
        try {
            write_.emplace(db); // begun with the file's write lock, which reads the file's state
            state_ = db.connection().dataVersion();
            return;
        } catch (const EDBEngineError& e) {
            if (!e.is(ErrorCode::DatabaseBusy))
                throw;
        }
        // Kept busy past the busy timeout: the writer checks in a read snapshot, and waits for the
        // file as it writes, as it waits for its locks.
    }
    read_.emplace(db);
    state_ = read_->state();
}

void CheckingSnapshot::commit()
{
    if (!write_)
        throw EDBEngineError(ErrorCode::InvalidRequest, "A read snapshot has nothing to commit.");
    write_->commit();
}

} // namespace tamdesk::db
