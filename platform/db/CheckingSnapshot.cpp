#include "db/CheckingSnapshot.h"

#include "db/Owner.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"

namespace tamdesk::db {

namespace {

// The file's write lock tried without waiting for it: waiting here, before the check, would add the
// busy timeout to the lock wait that follows, and keep the user from being asked meanwhile.
class AtOnce {
public:
    explicit AtOnce(Connection& connection) : connection_(connection) { connection_.setWaitsWhenBusy(false); }
    ~AtOnce() { connection_.setWaitsWhenBusy(true); }
    AtOnce(const AtOnce&) = delete;
    AtOnce& operator=(const AtOnce&) = delete;

private:
    Connection& connection_;
};

} // namespace

CheckingSnapshot::CheckingSnapshot(Database& db)
{
    if (db.connection().writesAlone()) {
        try {
            const AtOnce atOnce(db.connection());
            write_.emplace(db); // begun with the file's write lock, which reads the file's state
            state_ = db.connection().dataVersion();
            return;
        } catch (const EDBEngineError& e) {
            if (!e.is(ErrorCode::DatabaseBusy))
                throw;
        }
        // Another writer holds the file: the writer checks in a read snapshot at once, and waits
        // for the file as it writes, where the lock wait can ask the user, as it waits for its locks.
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
