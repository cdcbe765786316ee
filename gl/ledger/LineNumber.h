#pragma once
// The number the next line written to gla takes: one past the highest there, 1 in an empty
// ledger. Read once the write transaction has begun, so no other workstation can take the same
// numbers.
#include <cstdint>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

std::int64_t nextLineNumber(db::Database& company);

} // namespace tamdesk::ledger
