#pragma once
// Reads the chart of accounts (glm) once, in account order, for the reports that print from the
// balances alone: each account's number, description, type and its period columns. Reading takes no
// lock.
#include "ledger/Balances.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

struct AccountRow {
    std::int64_t account = 0;
    std::string description;
    std::string type;
    const AccountBalances& balances;
};

void forEachAccount(db::Database& company, const std::function<void(const AccountRow&)>& take);

} // namespace tamdesk::ledger
