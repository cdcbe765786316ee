#pragma once
// The client (supplier) a posting reaches: found by its code, with the figures the posting adds
// to, and written back with the subledger row that goes with them.
#include "SaleEntry.h"

#include "core/Money.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::subledger {

struct PartyRecord {
    std::int64_t id = 0; // the row's identity, which the posting locks
    std::string code;
    std::string name;
    std::string salesrep; // clients only
    db::Money balance;
    db::Money last; // last sale (purchase)
    db::Money month;
    db::Money year;
};

// The client (supplier) whose code is `code`, as stored now.
std::optional<PartyRecord> findParty(db::Database& company, Side side, std::string_view code);

// Adds `amount` (the subledger row's) to the client's (supplier's) figures and inserts the row
// for `invoice`. Runs inside the posting's transaction, under the client's lock. A row key already
// taken is tried again with the reference "adj"; when that one is taken too, SaleRefused.
void writeParty(db::Database& company, const SaleEntry& entry, const std::string& invoice, const PartyRecord& party,
                db::Money amount, int languageId);

} // namespace tamdesk::subledger
