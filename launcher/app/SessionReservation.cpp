#include "SessionReservation.h"

#include "db/Dataset.h"
#include "core/Error.h"

namespace tamdesk::launcher {

NoFreeSession::NoFreeSession() : std::runtime_error("every session of the data root is in use") {}

SessionReservation::SessionReservation(db::Database& root)
    : session_(std::make_unique<db::Dataset>(root))
{
    session_->setTableName("session.DB");
    session_->open();
    for (session_->first(); !session_->eof(); session_->next())
        if (hold())
            return;
    throw NoFreeSession();
}

SessionReservation::SessionReservation(db::Database& root, int sessionId)
    : session_(std::make_unique<db::Dataset>(root))
{
    session_->setTableName("session.DB");
    session_->open();
    for (session_->first(); !session_->eof(); session_->next())
        if ((*session_)["Session_id"].asInteger() == sessionId && hold())
            return;
    throw NoFreeSession();
}

bool SessionReservation::hold()
{
    try {
        session_->edit();
    } catch (const db::EDBEngineError& e) {
        // A lost connection is no row that another launcher holds.
        if (e.is(db::ErrorCode::ConnectionLost))
            throw;
        return false; // held by another launcher, or unusable: taken
    }
    // Never posted: the edit only holds the row's lock.
    (*session_)["Session_lock"].setAsBoolean(true);
    sessionId_ = int((*session_)["Session_id"].asInteger());
    return true;
}

SessionReservation::~SessionReservation() = default;

} // namespace tamdesk::launcher
