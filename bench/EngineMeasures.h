#pragma once
// The engine's side of the data benchmarks, the same on SQLite and on a server: the folder alone
// says which storage is measured.
#include "db/Value.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::bench {

// The rows read after each seek.
inline constexpr int SeekRows = 100;

// A new database in `folder` holding an empty ledger-lines table.
void createEmptyLedger(const std::filesystem::path& folder);

// Inserts `lines` into the ledger lines of `folder` through the engine: one transaction, under the
// table's write lock.
void insertThroughEngine(const std::filesystem::path& folder, const std::vector<std::vector<db::Value>>& lines);

// Reads every field of the current record, as a grid or report does.
void readRecord(const db::Dataset& ds);

// Each iteration reads every field of every row of the open dataset; fewer than `rows` rows is an error.
void scanEveryRow(benchmark::State& state, db::Dataset& ds, std::int64_t rows);

// Each iteration finds the nearest row to a random account and period in the ledger of `folder`
// and reads the SeekRows rows from there.
void seekThroughDataset(benchmark::State& state, const std::filesystem::path& folder);

} // namespace tamdesk::bench
