#pragma once
// Folders and raw SQLite access shared by the engine benchmarks.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tamdesk::bench {

// A fresh, empty folder under the benchmark's scratch folder ($TAMDESK_BENCH_DIR or $TMPDIR).
std::filesystem::path freshFolder(const std::string& name);
// A folder under the benchmark's scratch folder that is kept between runs (made when missing).
std::filesystem::path keptFolder(const std::string& name);
// Company 1 of a data root of its own under `name`, made once and kept: `fill` writes its rows the
// first time (it gets the data root and the company folder); a preparation stopped half-way is made
// again from the start.
std::filesystem::path keptCompany(const std::string& name, const std::string& companyName,
                                  const std::function<void(const std::filesystem::path& dataRoot,
                                                           const std::filesystem::path& company)>& fill);
// A folder holding the generated ledger of `lines` rows, generated on first use and kept.
std::filesystem::path ledgerFolder(std::int64_t lines);

// A raw SQLite connection to a folder's database with the engine's settings (WAL, synchronous=FULL,
// busy timeout) and the case-insensitive collation, for the raw baselines.
sqlite3* openRaw(const std::filesystem::path& folder);

} // namespace tamdesk::bench
