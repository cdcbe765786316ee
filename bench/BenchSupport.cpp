/*
 * Provides scratch folders and reusable benchmark data under a tamdesk-bench folder inside
 * TAMDESK_BENCH_DIR, TMPDIR or the system temp folder. freshFolder empties its folder each call,
 * while keptFolder leaves contents in place. keptCompany and ledgerFolder reuse data already made
 * and build it only when it is missing or, for the company, made from another table catalogue.
 * openRaw opens the engine's SQLite file through the raw API with the engine's collation added.
 */
#include "BenchSupport.h"

#include "LedgerData.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataFiles.h"
#include "companydb/DataRootWriter.h"
#include "db/Database.h"
#include "core/Text.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace tamdesk::bench {

namespace {

std::filesystem::path scratch()
{
    // The first variable that is set wins, so TAMDESK_BENCH_DIR is preferred over TMPDIR.
    for (const char* variable : {"TAMDESK_BENCH_DIR", "TMPDIR"})
        if (const char* value = std::getenv(variable))
            return std::filesystem::path(value) / "tamdesk-bench";
    return std::filesystem::temp_directory_path() / "tamdesk-bench";
}

} // namespace

std::filesystem::path freshFolder(const std::string& name)
{
    const auto folder = scratch() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path keptFolder(const std::string& name)
{
    const auto folder = scratch() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path keptCompany(const std::string& name, const std::string& companyName,
                                  const std::function<void(const std::filesystem::path& dataRoot,
                                                           const std::filesystem::path& company)>& fill)
{
    const auto root = keptFolder(name);
    const auto company = root / "data1";
    // A company kept by a program of another catalogue (its tables or indexes) is made again: a run
    // would otherwise measure the indexes of the program that made it.
    const std::string ready = "ready " + std::to_string(std::hash<std::string>{}(
                                             companydb::readDataFile("schema/company.tables")));
    // A missing ready file leaves found empty, which forces a rebuild. The mark is written only
    // after fill returns, so an interrupted fill is redone on the next run.
    std::string found;
    std::getline(std::ifstream(root / "ready"), found);
    if (db::Database::exists(company) && found == ready)
        return company;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    companydb::createDataRoot(root / "data");
    companydb::createCompany(root / "data", {1, companyName, 10, true});
    fill(root / "data", company);
    std::ofstream(root / "ready") << ready << "\n";
    return company;
}

std::filesystem::path ledgerFolder(std::int64_t lines)
{
    const auto folder = scratch() / ("ledger-" + std::to_string(lines));
    // Only the database's existence is checked before reuse.
    if (!db::Database::exists(folder)) {
        std::filesystem::remove_all(folder);
        generateLedger(folder, lines);
    }
    return folder;
}

sqlite3* openRaw(const std::filesystem::path& folder)
{
    sqlite3* raw = nullptr;
    // A failed open throws. The caller owns the returned handle.
    if (sqlite3_open_v2((folder / db::Database::FileName).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + folder.string());
    // Waits up to 5,000 ms on a locked database instead of failing at once.
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    // Statements that touch columns or indexes declared with tamdesk_nocase need this collation.
    // It compares the two buffers by their given lengths, since they carry no terminator.
    sqlite3_create_collation(raw, "tamdesk_nocase", SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                                 return db::compareCaseInsensitive(
                                     std::string_view(static_cast<const char*>(a), size_t(na)),
                                     std::string_view(static_cast<const char*>(b), size_t(nb)));
                             });
    return raw;
}

} // namespace tamdesk::bench
