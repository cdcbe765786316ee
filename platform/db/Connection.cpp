#include "db/Connection.h"

#include "core/Error.h"
#include "db/Storage.h"

namespace tamdesk::db {

Connection::~Connection() = default;

// Inside a transaction nothing is asked: it ended with the session, and its next statement says so.
void Connection::makeAgainIfLost()
{
    if (levels_.depth() > 0 || !lost())
        return;
    if (leftLost_ || !makeAgain(ConnectWait::Wait))
        throw lostError();
}

EDBEngineError Connection::lostError() const
{
    return gone() ? companyGoneError() : connectionLostError();
}

// The least read that opens the file: one entry of the catalogue, not a count of all of them (a
// window's read snapshot begins with it).
void Connection::readSharedFile()
{
    auto pin = prepare("SELECT 1 FROM " + qualified("main", "__catalogue") + " LIMIT 1");
    pin.step();
}

std::shared_ptr<const TableInfo> Connection::cachedTable(const std::string& key)
{
    return schemas_.find(key, {levels_.depth() > 0, levels_.readsOneSnapshot(), levels_.holdsSharedWrite()});
}

} // namespace tamdesk::db
