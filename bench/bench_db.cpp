// The data engine against raw SQLite on the same files and settings; with TAMDESK_BENCH_PG (a libpq
// connection string) also against raw libpq on that PostgreSQL server (the "Pg" benchmarks).
#include "BenchDbPg.h"
#include "BenchLocks.h"
#include "BenchSupport.h"
#include "EngineMeasures.h"
#include "LedgerData.h"

#include "core/MemoryPolicy.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

using namespace tamdesk;
using namespace tamdesk::bench;

namespace {

// Every insert benchmark writes this many lines per iteration, and each reports rows per second as
// iterations times this count, so the raw, engine and dataset rates compare directly.
constexpr std::int64_t InsertRows = 100'000;

// A new database with an empty ledger-lines table, made outside the timed part.
std::filesystem::path emptyLedger(benchmark::State& state)
{
    // Making the folder and its empty table is left out of the timing; the caller's opening of the
    // returned folder is timed.
    state.PauseTiming();
    const auto folder = freshFolder("insert");
    createEmptyLedger(folder);
    state.ResumeTiming();
    return folder;
}

// A ledger line as plain C values, so the raw baseline does no conversion while timed.
struct RawLine {
    // The fields follow the order of ledgerLine's values 0 to 8, which is also the order of the
    // insert's placeholders.
    std::int64_t account, period, journal;
    std::string date, reference;
    std::int64_t amount;
    std::string type;
    std::int64_t seq;
    std::string description;
};

void BM_InsertRaw(benchmark::State& state)
{
    // The conversion from values to plain C values happens once, before the timed loop.
    std::vector<RawLine> lines;
    for (std::int64_t n = 0; n < InsertRows; ++n) {
        const auto v = ledgerLine(n);
        lines.push_back({v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toText(), v[4].toText(),
                         v[5].toMoney().raw(), v[6].toText(), v[7].toInt(), v[8].toText()});
    }
    // SQLITE_STATIC makes SQLite use the text in place; this holds because the strings live in
    // `lines` for the whole benchmark and are rebound before each step.
    auto text = [](sqlite3_stmt* stmt, int column, const std::string& value) {
        sqlite3_bind_text(stmt, column, value.c_str(), int(value.size()), SQLITE_STATIC);
    };
    for (auto _ : state) {
        // A fresh empty ledger each iteration, so every iteration inserts into an empty table.
        sqlite3* raw = openRaw(emptyLedger(state));
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO gla (Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, Gla_amount,"
                           " Gla_type, Gla_seq, Gla_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &stmt, nullptr);
        // All 100,000 rows go in one write transaction, as the engine's single transaction does.
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& line : lines) {
            sqlite3_bind_int64(stmt, 1, line.account);
            sqlite3_bind_int64(stmt, 2, line.period);
            sqlite3_bind_int64(stmt, 3, line.journal);
            text(stmt, 4, line.date);
            text(stmt, 5, line.reference);
            sqlite3_bind_int64(stmt, 6, line.amount);
            text(stmt, 7, line.type);
            sqlite3_bind_int64(stmt, 8, line.seq);
            text(stmt, 9, line.description);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(raw));
            // Resetting rewinds the statement for the next row; the bindings stay until they are
            // overwritten.
            sqlite3_reset(stmt);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
    }
    state.SetItemsProcessed(state.iterations() * InsertRows);
}
BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertEngine(benchmark::State& state)
{
    // The same generated lines as the raw baseline, kept as values for insertThroughEngine.
    std::vector<std::vector<db::Value>> lines;
    for (std::int64_t n = 0; n < InsertRows; ++n)
        lines.push_back(ledgerLine(n));
    for (auto _ : state)
        insertThroughEngine(emptyLedger(state), lines);
    state.SetItemsProcessed(state.iterations() * InsertRows);
}
BENCHMARK(BM_InsertEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertDataset(benchmark::State& state)
{
    std::vector<std::vector<db::Value>> lines;
    for (std::int64_t n = 0; n < InsertRows; ++n)
        lines.push_back(ledgerLine(n));
    for (auto _ : state) {
        const auto folder = emptyLedger(state);
        db::Owner owner;
        db::Database db(owner, folder);
        db.open();
        db::Dataset ds(db);
        ds.setTableName("gla");
        ds.open();
        // The field pointers are collected once so each row is set by position; line[i] goes to
        // the dataset's i-th field, so the table's field order must match ledgerLine's value
        // order.
        std::vector<db::Field*> fields;
        for (const auto& field : ds.fields())
            fields.push_back(field.get());
        // One transaction around every append and post, committed once after the last row.
        db::Transaction t(db);
        for (const auto& line : lines) {
            ds.append();
            for (size_t i = 0; i < fields.size(); ++i)
                fields[i]->setValue(line[i]);
            ds.post();
        }
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * InsertRows);
}
BENCHMARK(BM_InsertDataset)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- reading the generated ledger -------------------------------------------------------------

constexpr std::int64_t LedgerRows = 1'000'000;
// __id is read along with every ledger column, so the raw scans fetch as much per row as the
// dataset does.
const char* const Columns = "__id, Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, Gla_amount, Gla_type,"
                            " Gla_seq, Gla_desc";

// Reads every row of a raw statement the way a cursor would: every column of every row, each text
// copied out of the statement as the engine's rows hold it.
std::int64_t readAll(sqlite3_stmt* stmt, std::int64_t limit = -1)
{
    // The checksum adds integers and text lengths so that the reads cannot be optimized away.
    std::int64_t rows = 0, checksum = 0;
    // A negative limit reads to the end; otherwise the limit is checked before stepping, so
    // readAll(stmt, SeekRows) steps no row past SeekRows.
    while ((limit < 0 || rows < limit) && sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // Anything not text, nulls included, is read as a 64-bit integer.
            if (sqlite3_column_type(stmt, c) != SQLITE_TEXT) {
                checksum += sqlite3_column_int64(stmt, c);
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            std::string copied(text, size_t(sqlite3_column_bytes(stmt, c)));
            benchmark::DoNotOptimize(copied.data());
            checksum += std::int64_t(copied.size());
        }
        ++rows;
    }
    benchmark::DoNotOptimize(checksum);
    return rows;
}

void scanRaw(benchmark::State& state, const char* orderBy)
{
    // The statement is prepared once, outside the loop, so only stepping through the rows is
    // timed.
    sqlite3* raw = openRaw(ledgerFolder(LedgerRows));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, (std::string("SELECT ") + Columns + " FROM gla ORDER BY " + orderBy).c_str(), -1, &stmt,
                       nullptr);
    for (auto _ : state) {
        // Each scan must return every one of the 1,000,000 rows; a shorter one is reported as an
        // error.
        if (readAll(stmt) != LedgerRows)
            state.SkipWithError("short scan");
        // The reset rewinds the statement so the next iteration scans from the first row again.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * LedgerRows);
}

// The lowest and highest account of the ledger.
std::pair<std::int64_t, std::int64_t> accountSpan()
{
    sqlite3* raw = openRaw(ledgerFolder(LedgerRows));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT min(Gla_accnt), max(Gla_accnt) FROM gla", -1, &stmt, nullptr);
    // An aggregate without GROUP BY always yields one row; on an empty table both values are NULL
    // and read as 0.
    sqlite3_step(stmt);
    const std::pair span{sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)};
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return span;
}

void scanDataset(benchmark::State& state, const char* index, bool wholeAccountRange = false)
{
    db::Owner owner;
    db::Database db(owner, ledgerFolder(LedgerRows));
    db.open();
    db::Dataset ds(db);
    ds.setTableName("gla");
    ds.setIndexName(index);
    if (wholeAccountRange) {
        // The span is read over its own raw connection before the dataset opens; a range from the
        // lowest to the highest account covers every row, so the scan sees all of them.
        const auto [lowest, highest] = accountSpan();
        ds.setRange({db::Value(lowest)}, {db::Value(highest)});
    }
    ds.open();
    scanEveryRow(state, ds, LedgerRows);
}

void BM_ScanRaw(benchmark::State& state)
{
    // The raw query orders by the key and then by __id, which gives rows sharing an account a
    // fixed order.
    scanRaw(state, "Gla_accnt, __id");
}
BENCHMARK(BM_ScanRaw)->Unit(benchmark::kMillisecond);

void BM_ScanDataset(benchmark::State& state)
{
    scanDataset(state, "Gla_accnt");
}
BENCHMARK(BM_ScanDataset)->Unit(benchmark::kMillisecond);

// A scan by key range, over the same rows as BM_ScanDataset: the range spans every account.
void BM_ScanRange(benchmark::State& state)
{
    scanDataset(state, "Gla_accnt", true);
}
BENCHMARK(BM_ScanRange)->Unit(benchmark::kMillisecond);

void BM_ScanDupRaw(benchmark::State& state)
{
    // The same scan as BM_ScanDupDataset's, keyed on the journal column instead of the account.
    scanRaw(state, "Gla_jrnl, __id");
}
BENCHMARK(BM_ScanDupRaw)->Unit(benchmark::kMillisecond);

void BM_ScanDupDataset(benchmark::State& state)
{
    scanDataset(state, "Gla_jrnl");
}
BENCHMARK(BM_ScanDupDataset)->Unit(benchmark::kMillisecond);

void BM_SeekRaw(benchmark::State& state)
{
    sqlite3* raw = openRaw(ledgerFolder(LedgerRows));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw,
                       (std::string("SELECT ") + Columns
                        + " FROM gla WHERE (Gla_accnt, Gla_period) >= (?, ?) ORDER BY Gla_accnt, Gla_period, __id"
                          " LIMIT 100")
                           .c_str(),
                       -1, &stmt, nullptr);
    // A fixed seed, so every run seeks the same sequence of keys.
    std::mt19937 random(7);
    for (auto _ : state) {
        // Accounts are 1000 plus a multiple of ten below AccountCount times ten (a draw of 3 gives
        // 1030), periods 1 to 13; the row comparison finds the first row at or after that pair.
        sqlite3_bind_int64(stmt, 1, 1000 + std::int64_t(random() % AccountCount) * 10);
        sqlite3_bind_int64(stmt, 2, 1 + std::int64_t(random() % 13));
        // Only the first SeekRows rows of the LIMIT 100 result are read.
        readAll(stmt, SeekRows);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * SeekRows);
}
BENCHMARK(BM_SeekRaw)->Unit(benchmark::kMicrosecond);

void BM_SeekDataset(benchmark::State& state)
{
    seekThroughDataset(state, ledgerFolder(LedgerRows));
}
BENCHMARK(BM_SeekDataset)->Unit(benchmark::kMicrosecond);

// Opening a dataset and moving to its last row costs the same on both sizes.
void BM_OpenLast(benchmark::State& state)
{
    db::Owner owner;
    // The argument picks the ledger's size, 10,000 or 1,000,000 lines, so the two runs can be
    // compared.
    db::Database db(owner, ledgerFolder(state.range(0)));
    db.open();
    for (auto _ : state) {
        db::Dataset ds(db);
        ds.setTableName("gla");
        ds.setIndexName("Gla_accnt");
        ds.open();
        ds.last();
        readRecord(ds);
    }
}
BENCHMARK(BM_OpenLast)->Arg(10'000)->Arg(LedgerRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Called before any benchmark is registered or run.
    tamdesk::core::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    // Arguments the benchmark library does not recognize end the program with status 1 before
    // anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The PostgreSQL benchmarks are registered only when the variable is set.
    if (const char* server = std::getenv("TAMDESK_BENCH_PG"))
        registerPgBenchmarks(server);
    // The lock benchmarks are always registered and receive the variable's value, or null when it
    // is unset.
    registerLockBenchmarks(std::getenv("TAMDESK_BENCH_PG"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
