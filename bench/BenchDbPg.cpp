/*
 * Benchmarks the data engine against raw libpq on a PostgreSQL server: bulk inserts, full scans in
 * two orders, and short seeks, each measured both ways. server() holds the connection string that
 * registerPgBenchmarks sets; it must be set before any benchmark runs, since dataRoot and
 * openRawPg read it. Company schemas are named after scratch folders through useServer. Insert
 * benchmarks make and drop a fresh schema each iteration outside the timed part. Scans and seeks
 * share one generated ledger that is kept across runs and counted as complete only when its
 * gla_done table exists.
 */
#include "BenchDbPg.h"

#include "BenchSupport.h"
#include "EngineMeasures.h"
#include "LedgerData.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Storage.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <random>

namespace tamdesk::bench {

namespace {

// Fewer rows than on SQLite: every row is a round trip to the server.
constexpr std::int64_t InsertRowsPg = 20'000;
// The raw scan checks that it reads exactly this many rows and skips the benchmark with an error
// otherwise.
constexpr std::int64_t LedgerRowsPg = 200'000;
// A fetch returning fewer than this many rows ends the raw scan.
constexpr int FetchRows = 256; // the raw cursor's batch, as large as the engine's largest window
// The same column list, __id included, is used by the raw scan and the raw seek.
const char* const Columns = "__id, gla_accnt, gla_period, gla_jrnl, gla_date, gla_reference, gla_amount, gla_type,"
                            " gla_seq, gla_desc";

// A function-local static is constructed on first use, so it exists whenever a benchmark reads it.
// It stays empty until registerPgBenchmarks stores the connection.
std::string& server()
{
    static std::string connection;
    return connection;
}

// The data roots of the benchmarks, in a scratch folder: the names become schemas on the server.
std::filesystem::path dataRoot(const std::string& name)
{
    const auto root = keptFolder("pg") / name;
    db::useServer(root, server());
    return root;
}

// Names the company as a sibling of the root with "1" appended. For example, …/pg/ledger200000x
// gives …/pg/ledger200000x1, whose filename is the schema openRawPg selects.
std::filesystem::path company(const std::filesystem::path& root)
{
    return root.parent_path() / (root.filename().string() + "1");
}

struct PgDeleter {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
using RawConnection = std::unique_ptr<PGconn, PgDeleter>;

// A raw connection whose search path is the company's schema.
RawConnection openRawPg(const std::filesystem::path& folder)
{
    RawConnection conn(PQconnectdb(server().c_str()));
    // The schema name is double-quoted so it is taken exactly as written, with its case kept.
    PQclear(PQexec(conn.get(), ("SET search_path TO \"" + folder.filename().string() + "\"").c_str()));
    return conn;
}

// Accepts only a command-ok or tuples-ok status; on any other status the benchmark is skipped with
// the connection's error message. The result is always cleared, so callers can pass PQexec
// straight in, and the returned flag lets loops stop.
bool ok(benchmark::State& state, PGconn* conn, PGresult* result)
{
    const auto status = PQresultStatus(result);
    const bool good = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!good)
        state.SkipWithError(PQerrorMessage(conn));
    PQclear(result);
    return good;
}

// A new company schema with an empty ledger-lines table, made outside the timed part.
std::filesystem::path emptyLedgerPg(benchmark::State& state)
{
    // The process id plus a shared counter give each iteration its own schema, such as
    // insert4321x3x1 for process 4321's third call. Timing is paused while the schema and its
    // empty table are made.
    static std::atomic<int> made{0};
    state.PauseTiming();
    const auto root = dataRoot("insert" + std::to_string(::getpid()) + "x" + std::to_string(++made) + "x");
    const auto folder = company(root);
    createEmptyLedger(folder);
    state.ResumeTiming();
    return folder;
}

void dropPg(benchmark::State& state, const std::filesystem::path& folder)
{
    state.PauseTiming();
    db::dropDatabase(folder);
    state.ResumeTiming();
}

// Converts the lines to text once, before timing, with the amount sent as Money's raw integer.
// Each iteration opens a new connection, so "ins" is prepared again each time. All rows go in one
// BEGIN/COMMIT, and the loop stops at the first failed insert.
void BM_InsertRawPg(benchmark::State& state)
{
    std::vector<std::vector<std::string>> lines;
    for (std::int64_t n = 0; n < InsertRowsPg; ++n) {
        const auto v = ledgerLine(n);
        lines.push_back({v[0].toText(), v[1].toText(), v[2].toText(), v[3].toText(), v[4].toText(),
                         std::to_string(v[5].toMoney().raw()), v[6].toText(), v[7].toText(), v[8].toText()});
    }
    for (auto _ : state) {
        const auto folder = emptyLedgerPg(state);
        auto conn = openRawPg(folder);
        ok(state, conn.get(),
           PQprepare(conn.get(), "ins",
                     "INSERT INTO gla (gla_accnt, gla_period, gla_jrnl, gla_date, gla_reference, gla_amount,"
                     " gla_type, gla_seq, gla_desc) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                     9, nullptr));
        ok(state, conn.get(), PQexec(conn.get(), "BEGIN"));
        const char* values[9];
        for (const auto& line : lines) {
            for (int i = 0; i < 9; ++i)
                values[i] = line[size_t(i)].c_str();
            if (!ok(state, conn.get(), PQexecPrepared(conn.get(), "ins", 9, values, nullptr, nullptr, 0)))
                break;
        }
        ok(state, conn.get(), PQexec(conn.get(), "COMMIT"));
        // The raw connection is closed before the schema is dropped, so no session of this
        // benchmark is left on it.
        conn.reset();
        dropPg(state, folder);
    }
    // Items are rows inserted: three iterations of 20,000 count as 60,000.
    state.SetItemsProcessed(state.iterations() * InsertRowsPg);
}

void BM_InsertEnginePg(benchmark::State& state)
{
    std::vector<std::vector<db::Value>> lines;
    for (std::int64_t n = 0; n < InsertRowsPg; ++n)
        lines.push_back(ledgerLine(n));
    for (auto _ : state) {
        const auto folder = emptyLedgerPg(state);
        insertThroughEngine(folder, lines);
        dropPg(state, folder);
    }
    state.SetItemsProcessed(state.iterations() * InsertRowsPg);
}

// The generated ledger on the server, made through the engine on first use and kept.
std::filesystem::path ledgerPg()
{
    // Reuses the schema only if it holds gla_done. A schema without the mark is dropped and built
    // again. The mark is created in the same transaction as the rows, so it commits only together
    // with the whole ledger.
    const auto folder = company(dataRoot("ledger" + std::to_string(LedgerRowsPg) + "x"));
    if (db::databaseExists(folder)) {
        db::Owner owner;
        db::Database db(owner, folder);
        db.open();
        if (db.catalogue().exists("gla_done"))
            return folder;
        db.close();
        db::dropDatabase(folder);
    }
    db::Database::create(folder);
    db::Owner owner;
    db::Database db(owner, folder);
    db.open();
    db.catalogue().create(ledgerLinesDef());
    db.lockTableWrite("gla");
    db::Table table(db, "gla");
    db::Transaction t(db);
    for (std::int64_t n = 0; n < LedgerRowsPg; ++n)
        table.insert(ledgerLine(n));
    db::TableDef done;
    done.name = "gla_done"; // the mark of a complete ledger
    done.fields = {{"Rows", db::FieldType::Integer}};
    db.catalogue().create(done);
    t.commit();
    db.unlockTableWrite("gla");
    return folder;
}

// Reads every row through a raw server-side cursor in batches, every column of every row.
// A value of a result copied out of it, as the engine's rows hold their values; its length.
std::int64_t copiedValue(const PGresult* result, int row, int column)
{
    // Null values count 0. Otherwise the bytes are copied into a string that DoNotOptimize keeps
    // alive, and the copy's length is returned for the checksum.
    if (PQgetisnull(result, row, column))
        return 0;
    std::string copied(PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column)));
    benchmark::DoNotOptimize(copied.data());
    return std::int64_t(copied.size());
}

// A cursor lives only inside a transaction, so each iteration wraps it in BEGIN and COMMIT.
// Batches are fetched until one comes back short. For 200,000 rows that is 781 full batches and a
// last one of 64 rows; an exact multiple ends on an empty fetch. __id in the ORDER BY orders rows
// that share the leading column.
void scanRawPg(benchmark::State& state, const char* orderBy)
{
    auto conn = openRawPg(ledgerPg());
    const std::string fetch = "FETCH " + std::to_string(FetchRows) + " FROM scan";
    for (auto _ : state) {
        ok(state, conn.get(), PQexec(conn.get(), "BEGIN"));
        ok(state, conn.get(),
           PQexec(conn.get(), (std::string("DECLARE scan NO SCROLL CURSOR FOR SELECT ") + Columns
                               + " FROM gla ORDER BY " + orderBy).c_str()));
        std::int64_t rows = 0, checksum = 0;
        for (;;) {
            PGresult* batch = PQexec(conn.get(), fetch.c_str());
            const int count = PQntuples(batch);
            for (int r = 0; r < count; ++r)
                for (int c = 0; c < PQnfields(batch); ++c)
                    checksum += copiedValue(batch, r, c);
            rows += count;
            PQclear(batch);
            if (count < FetchRows)
                break;
        }
        benchmark::DoNotOptimize(checksum);
        ok(state, conn.get(), PQexec(conn.get(), "COMMIT"));
        if (rows != LedgerRowsPg)
            state.SkipWithError("short scan");
    }
    state.SetItemsProcessed(state.iterations() * LedgerRowsPg);
}

// The Dataset is opened on the named index of the kept ledger, and scanEveryRow times the walk.
void scanDatasetPg(benchmark::State& state, const char* index)
{
    db::Owner owner;
    db::Database db(owner, ledgerPg());
    db.open();
    db::Dataset ds(db);
    ds.setTableName("gla");
    ds.setIndexName(index);
    ds.open();
    scanEveryRow(state, ds, LedgerRowsPg);
}

// Each seek takes the first 100 rows at or after an (account, period) pair. Nulls are ordered
// first and ties are ordered by __id. The seed 7 gives the same pairs on every run. Accounts are
// 1000 plus ten times a value below AccountCount, so 3 gives "1030", and periods run from 1 to 13.
void BM_SeekRawPg(benchmark::State& state)
{
    auto conn = openRawPg(ledgerPg());
    ok(state, conn.get(),
       PQprepare(conn.get(), "seek",
                 (std::string("SELECT ") + Columns
                  + " FROM gla WHERE (gla_accnt, gla_period) >= ($1, $2)"
                    " ORDER BY gla_accnt NULLS FIRST, gla_period NULLS FIRST, __id LIMIT 100")
                     .c_str(),
                 2, nullptr));
    std::mt19937 random(7);
    for (auto _ : state) {
        const std::string account = std::to_string(1000 + std::int64_t(random() % AccountCount) * 10);
        const std::string period = std::to_string(1 + std::int64_t(random() % 13));
        const char* values[] = {account.c_str(), period.c_str()};
        PGresult* rows = PQexecPrepared(conn.get(), "seek", 2, values, nullptr, nullptr, 0);
        std::int64_t checksum = 0;
        for (int r = 0; r < PQntuples(rows); ++r)
            for (int c = 0; c < PQnfields(rows); ++c)
                checksum += copiedValue(rows, r, c);
        benchmark::DoNotOptimize(checksum);
        PQclear(rows);
    }
    state.SetItemsProcessed(state.iterations() * SeekRows);
}

void BM_SeekDatasetPg(benchmark::State& state)
{
    seekThroughDataset(state, ledgerPg());
}

} // namespace

// The connection is stored before registering, since every benchmark reads it. Inserts are fixed
// at three iterations because each one builds and drops a schema. The Dup pairs scan by gla_jrnl
// instead of gla_accnt.
void registerPgBenchmarks(const std::string& connection)
{
    server() = connection;
    benchmark::RegisterBenchmark("BM_InsertRawPg", BM_InsertRawPg)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_InsertEnginePg", BM_InsertEnginePg)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_ScanRawPg", [](benchmark::State& s) { scanRawPg(s, "gla_accnt, __id"); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScanDatasetPg", [](benchmark::State& s) { scanDatasetPg(s, "Gla_accnt"); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScanDupRawPg", [](benchmark::State& s) { scanRawPg(s, "gla_jrnl, __id"); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScanDupDatasetPg", [](benchmark::State& s) { scanDatasetPg(s, "Gla_jrnl"); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SeekRawPg", BM_SeekRawPg)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SeekDatasetPg", BM_SeekDatasetPg)->Unit(benchmark::kMicrosecond);
}

} // namespace tamdesk::bench
