#include "SessionReservation.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Storage.h"
#include "db/Table.h"
#include "core/Error.h"

#include <thread>

namespace tamdesk::launcher {

NoFreeSession::NoFreeSession() : std::runtime_error("every session of the data root is in use") {}

SessionReservation::SessionReservation(db::Database& root)
    : root_(root), session_(std::make_unique<db::Dataset>(root)), marks_(db::serverOf(root.path()).has_value())
{
    session_->setTableName("session.DB");
    session_->open();
    if (takeFirst(marks_ ? std::optional(false) : std::nullopt))
        return;
    if (sawMarked_) {
        // Every unmarked row is held: a marked one goes to this launcher once its own launcher, if
        // it runs, has had the time to take it again.
        std::this_thread::sleep_for(takeAgainWithin);
        session_->refresh();
        if (takeFirst(std::nullopt))
            return;
    }
    throw NoFreeSession();
}

SessionReservation::SessionReservation(db::Database& root, int sessionId)
    : root_(root), session_(std::make_unique<db::Dataset>(root)), marks_(db::serverOf(root.path()).has_value())
{
    session_->setTableName("session.DB");
    session_->open();
    for (session_->first(); !session_->eof(); session_->next())
        if ((*session_)["Session_id"].asInteger() == sessionId && hold())
            return;
    throw NoFreeSession();
}

bool SessionReservation::takeFirst(std::optional<bool> marked)
{
    for (session_->first(); !session_->eof(); session_->next())
        if (hold(marked))
            return true;
    return false;
}

bool SessionReservation::hold(std::optional<bool> marked)
{
    try {
        session_->edit();
    } catch (const db::EDBEngineError& e) {
        // A lost connection is no row that another launcher holds.
        if (e.is(db::ErrorCode::ConnectionLost))
            throw;
        return false; // held by another launcher, or unusable: taken
    }
    // The edit read the row afresh under its lock.
    if (marked && (*session_)["Session_lock"].asBoolean() != *marked) {
        sawMarked_ = true;
        session_->cancel();
        return false;
    }
    // Never posted: the edit only holds the row's lock, and the mark is written beside it.
    if (marks_)
        mark(true);
    sessionId_ = int((*session_)["Session_id"].asInteger());
    return true;
}

void SessionReservation::mark(bool inUse)
{
    db::Table rows(root_, "session.DB");
    rows.update(session_->bookmark(), {{rows.fieldIndex("Session_lock"), db::Value(inUse)}});
}

SessionReservation::~SessionReservation()
{
    // A connection the server ended took the lock with it; the row stays marked for the launcher
    // that takes it again.
    if (!marks_ || !session_->isEditing() || root_.connectionLost())
        return;
    try {
        mark(false);
    } catch (const std::exception&) {
        // Left marked: a later launcher takes it once no unmarked row is free.
    }
}

} // namespace tamdesk::launcher
