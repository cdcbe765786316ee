#pragma once
// Ledger data for benchmarks: tables shaped like the company's posted ledger lines (gla) and chart
// of accounts (glm), and deterministic rows for them, so that every run measures the same data.
#include "db/TableDef.h"
#include "db/Value.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tamdesk::bench {

// Posted ledger lines; indexes by account, by account and period, and by journal (12 values).
db::TableDef ledgerLinesDef();
// The chart of accounts: one row per account with current, budget and last-year amounts.
db::TableDef accountsDef();

constexpr int AccountCount = 500;
constexpr int JournalCount = 12;

// Ledger line number n (0-based), in field order; its sequence number is n + 1.
std::vector<db::Value> ledgerLine(std::int64_t n);
std::vector<db::Value> accountRow(int n);

// Creates a database in `folder` with both tables, `lines` ledger lines and the accounts.
void generateLedger(const std::filesystem::path& folder, std::int64_t lines);

} // namespace tamdesk::bench
