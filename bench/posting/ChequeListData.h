#pragma once
// The list of cheques the cheque run benchmarks post, written untimed into each fresh copy.
#include <cstdint>
#include <set>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::bench {

inline constexpr int RunCheques = 1000;
inline constexpr int ChequeLines = 10;

// The list of 1,000 numbered cheques, each to its own supplier: the payables account for the
// invoices paid, eight expenses drawn from the chart (but the `spared` accounts) and the bank for
// the rest; ten invoices each, owed what the cheque pays on them.
void writeChequeList(db::Database& books, const std::set<std::int64_t>& spared = {});

} // namespace tamdesk::bench
