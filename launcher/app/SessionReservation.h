#pragma once
// The launcher's session: one row of session.DB held in edit, and so under its record lock, for
// the whole run. Another launcher cannot take a held row and takes the next one; the lock vanishes
// with the process, so a launcher that crashed frees its row.
#include <memory>
#include <stdexcept>

namespace tamdesk::db {
class Database;
class Dataset;
}

namespace tamdesk::launcher {

class NoFreeSession : public std::runtime_error {
public:
    NoFreeSession();
};

class SessionReservation {
public:
    // Takes the first row that no other launcher holds; NoFreeSession when every row is held or the
    // table is empty.
    explicit SessionReservation(db::Database& root);
    // Takes the row of this session again (after the server lost the launcher's connection and its
    // lock with it); NoFreeSession when another launcher took it meanwhile or it is gone.
    SessionReservation(db::Database& root, int sessionId);
    ~SessionReservation();

    int sessionId() const { return sessionId_; }

private:
    // Holds the current row in edit; false when another launcher holds it.
    bool hold();

    std::unique_ptr<db::Dataset> session_;
    int sessionId_ = 0;
};

} // namespace tamdesk::launcher
