#pragma once
// ReadSnapshot: while it lives, every read of its Database (and of the owner's other Databases on
// that folder) sees one state of the file, so that a report's totals agree. It writes nothing;
// end it before waiting for the user.
#include <cstdint>
#include <optional>

namespace tamdesk::db {

class Database;

class ReadSnapshot {
public:
    explicit ReadSnapshot(Database& db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // The state it reads, for Database::unchangedSince; none where the storage cannot tell.
    std::optional<std::uint64_t> state() const { return state_; }

private:
    Database& db_;
    std::uint64_t level_;
    std::optional<std::uint64_t> state_;
};

} // namespace tamdesk::db
