#pragma once
// The number the next line written to gla takes: one past the highest there, 1 in an empty
// ledger. Read once the write transaction has begun, so no other workstation can take the same
// numbers.
#include <cstdint>

namespace tamdesk::db {
class Database;
class Table;
}

namespace tamdesk::ledger {

std::int64_t nextLineNumber(db::Database& company);
// The same, read through a writer's own table of the lines.
std::int64_t nextLineNumber(db::Table& gla);

} // namespace tamdesk::ledger
