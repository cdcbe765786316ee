#pragma once
// TableWriteLocks: the table write locks of a save that empties and rewrites whole tables, taken
// before its transaction starts (a lock is never waited for inside a write transaction) and given
// back however the save ends.
#include "db/Database.h"

#include <string>
#include <vector>

namespace tamdesk::db {

class TableWriteLocks {
public:
    TableWriteLocks(Database& db, std::vector<std::string> tables) : db_(db)
    {
        for (auto& table : tables) {
            db_.lockTableWrite(table);
            held_.push_back(std::move(table));
        }
    }
    ~TableWriteLocks()
    {
        for (const auto& table : held_)
            db_.unlockTableWrite(table);
    }
    TableWriteLocks(const TableWriteLocks&) = delete;
    TableWriteLocks& operator=(const TableWriteLocks&) = delete;

private:
    Database& db_;
    std::vector<std::string> held_;
};

} // namespace tamdesk::db
