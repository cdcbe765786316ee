/*
 * Saves a header and its lines under record locks on the header and on each stored line, then
 * rereads the key and the lines inside the transaction and starts over whenever they differ from
 * what was locked.
 */
#include "kit/core/HeaderLinesWrite.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/Table.h"

#include <stdexcept>

namespace tamdesk::kitcore {

namespace {

// The identities of the lines stored under `key`, in key order.
std::vector<std::int64_t> storedLines(db::Database& db, const std::string& table, const std::vector<db::Value>& key)
{
    // An empty key would name every line of every header.
    if (key.empty())
        throw std::invalid_argument("A header's lines are named by its key.");
    std::vector<std::int64_t> ids;
    // Only the identity field is read, so each row's first value is that line's identity, the
    // record to lock.
    for (const auto& row : db::Table(db, table).readByKeyPrefix(key, {db::Table::IdentityField}))
        ids.push_back(row.front().toInt());
    return ids;
}

} // namespace

void writeWithLines(db::Database& db, const HeaderWithLines& header, LockWait& wait, const std::function<void()>& write)
{
    for (;;) {
        const std::vector<db::Value> key = header.key();
        const std::vector<std::int64_t> lines = storedLines(db, header.linesTable, key);
        LockSet locks(db);
        if (header.headerId)
            locks.add(header.headerTable, *header.headerId);
        for (std::int64_t id : lines)
            locks.add(header.linesTable, id);
        bool asLocked = true;
        postAtomically(db, locks, wait, [&] {
            // A line another workstation added or removed since the first read leaves this false:
            // nothing is written, and the loop reads and locks again.
            asLocked = header.key() == key && storedLines(db, header.linesTable, key) == lines;
            if (!asLocked)
                return;
            db::Table(db, header.linesTable).removeRows(lines);
            write();
        });
        if (asLocked)
            return;
    }
}

} // namespace tamdesk::kitcore
