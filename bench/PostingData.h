#pragma once
// Postings for the posting benchmarks and generator: random balanced entries over a company's
// chart of accounts, posted through the engine.
#include "ledger/Posting.h"

#include <cstdint>
#include <random>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::bench {

// Adds accounts to the company's chart until it holds `count` of them; returns every account.
std::vector<std::int64_t> fillChart(db::Database& company, int count);

// A number above every entry reference "E<number>" the company's lines hold so far (there are
// fewer entries than lines).
std::int64_t freshReference(db::Database& company);

struct EntryShape {
    int minLines = 2;
    int maxLines = 10;
    int periods = 12; // periods 1 to this
};

// `entries` balanced entries over `accounts`, amounts with cents. The lines of an entry share one
// journal, date and reference ("E" followed by `firstReference` + the entry's number).
ledger::Posting randomEntries(std::mt19937_64& random, const std::vector<std::int64_t>& accounts, int entries,
                              const EntryShape& shape, std::int64_t firstReference);

// Posts through the engine, with nothing else writing to the company.
void postAlone(db::Database& company, const ledger::Posting& posting);

} // namespace tamdesk::bench
