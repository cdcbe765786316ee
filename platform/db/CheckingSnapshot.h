#pragma once
// CheckingSnapshot: one state of the shared tables, read by a writer to check what it will write.
// Where a writer may check inside its write transaction (Connection::writesAlone: a SQLite file), it
// is such a transaction, begun with the file's write lock when that lock is free at once: nothing it
// reads can change until it ends, and the writer may write in it (writable()) once it holds its
// record locks. Elsewhere (a server), and when another connection holds the file's write lock, it
// is a read snapshot (ReadSnapshot), which writes nothing. Unless committed, it ends with nothing
// written.
#include "db/ReadSnapshot.h"
#include "db/Transaction.h"

#include <cstdint>
#include <optional>

namespace tamdesk::db {

class Database;

class CheckingSnapshot {
public:
    explicit CheckingSnapshot(Database& db);
    CheckingSnapshot(const CheckingSnapshot&) = delete;
    CheckingSnapshot& operator=(const CheckingSnapshot&) = delete;

    // The state it reads, for Database::unchangedSince; none where the storage cannot tell.
    std::optional<std::uint64_t> state() const { return state_; }
    bool writable() const { return write_.has_value(); }
    // Commits what was written in it; InvalidRequest when it is a read snapshot.
    void commit();

private:
    std::optional<Transaction> write_;
    std::optional<ReadSnapshot> read_;
    std::optional<std::uint64_t> state_;
};

} // namespace tamdesk::db
