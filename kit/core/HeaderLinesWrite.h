#pragma once
// writeWithLines: how a header is saved or deleted with its lines (a journal entry, a cheque), in
// one transaction, all or nothing.
//
// The locks are the header's record lock and the record lock of each line stored under its key,
// never the lines table's write lock. Every writer of a header's lines holds the header's lock (an
// edit holds it while the user types), so one entry is one user's at a time on every workstation,
// while two users saving two different entries never wait for each other; a bulk job (a posting
// run, a purge) takes the tables' write locks, which conflict with these record locks, so it and
// the save never meet halfway. The lines table's write lock instead would make every
// workstation's save wait for every other's, and for any line another user holds anywhere in it.
// A new header's lines need no lock: rows are inserted without one, and its key is its own once
// the header is written (a header of the same key makes the write fail with a key violation).
//
// The stored lines and the key are read before the locks are taken and again under them, inside
// the transaction: when they are not what was locked (another workstation wrote lines of that key
// meanwhile), nothing is written and the save starts over with the locks of what is stored now.
#include "db/Value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {

class LockWait;

// The header a save or a delete writes, and where its lines are stored.
struct HeaderWithLines {
    std::string headerTable;
    std::optional<std::int64_t> headerId; // the header's row; none while it is new
    std::string linesTable;               // whose primary key begins with the header's key
    // The header's key as it stands now (read before the locks and again under them): the lines
    // stored under it are the header's.
    std::function<std::vector<db::Value>()> key;
};

// Deletes the header's stored lines, then runs `write` in the same transaction: it writes the new
// lines and the header, or deletes the header. Waits for the locks as `wait` says (raising what it
// raises when the user gives up); any failure rolls everything back.
void writeWithLines(db::Database& db, const HeaderWithLines& header, LockWait& wait, const std::function<void()>& write);

} // namespace tamdesk::kitcore
