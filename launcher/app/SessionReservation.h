#pragma once
// The launcher's session: one row of session.DB held in edit, and so under its record lock, for
// the whole run. Another launcher cannot take a held row and takes the next one; the lock vanishes
// with the process, so a launcher that crashed frees its row.
//
// On a data server the lock also vanishes with the launcher's connection, which a restart ends
// while the launcher runs on: it takes its row again within a second or two of the server's return.
// So that a launcher started meanwhile is not given that row, a row is marked in use (Session_lock)
// while held, and the mark is cleared when the run ends. A new launcher takes a row free of any mark
// first; a marked row whose lock is free (its launcher crashed, or is taking it again) only when no
// other is left, and once its launcher has had the time to take it again.
#include <chrono>
#include <memory>
#include <optional>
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
    // The time a running launcher is given to take its row again before another may have it.
    static constexpr std::chrono::seconds takeAgainWithin{5};

    // Takes the first row that no other launcher holds; NoFreeSession when every row is held or the
    // table is empty.
    explicit SessionReservation(db::Database& root);
    // Takes the row of this session again (after the server lost the launcher's connection and its
    // lock with it); NoFreeSession when another launcher took it meanwhile or it is gone.
    SessionReservation(db::Database& root, int sessionId);
    ~SessionReservation();

    int sessionId() const { return sessionId_; }

private:
    // Holds the current row in edit, when it is marked as `marked` asks (either, when not given);
    // false when another launcher holds it.
    bool hold(std::optional<bool> marked = std::nullopt);
    bool takeFirst(std::optional<bool> marked);
    void mark(bool inUse);

    db::Database& root_;
    std::unique_ptr<db::Dataset> session_;
    int sessionId_ = 0;
    const bool marks_; // on a data server
    bool sawMarked_ = false;
};

} // namespace tamdesk::launcher
