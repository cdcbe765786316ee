// The data engine against raw SQLite on the same files and settings.
#include "BenchSupport.h"
#include "LedgerData.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

using namespace tamdesk;
using namespace tamdesk::bench;

namespace {

constexpr std::int64_t InsertRows = 100'000;

// A new database with an empty ledger-lines table, made outside the timed part.
std::filesystem::path emptyLedger(benchmark::State& state)
{
    state.PauseTiming();
    const auto folder = freshFolder("insert");
    db::Database::create(folder);
    {
        db::Owner owner;
        db::Database db(owner, folder);
        db.open();
        db.catalogue().create(ledgerLinesDef());
    }
    state.ResumeTiming();
    return folder;
}

// A ledger line as plain C values, so the raw baseline does no conversion while timed.
struct RawLine {
    std::int64_t account, period, journal;
    std::string date, reference;
    std::int64_t amount;
    std::string type;
    std::int64_t seq;
    std::string description;
};

void BM_InsertRaw(benchmark::State& state)
{
    std::vector<RawLine> lines;
    for (std::int64_t n = 0; n < InsertRows; ++n) {
        const auto v = ledgerLine(n);
        lines.push_back({v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toText(), v[4].toText(),
                         v[5].toMoney().raw(), v[6].toText(), v[7].toInt(), v[8].toText()});
    }
    auto text = [](sqlite3_stmt* stmt, int column, const std::string& value) {
        sqlite3_bind_text(stmt, column, value.c_str(), int(value.size()), SQLITE_STATIC);
    };
    for (auto _ : state) {
        sqlite3* raw = openRaw(emptyLedger(state));
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO gla (Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, Gla_amount,"
                           " Gla_type, Gla_seq, Gla_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &stmt, nullptr);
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
            sqlite3_reset(stmt);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
    }
    state.SetItemsProcessed(state.iterations() * InsertRows);
}
BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond);

void BM_InsertEngine(benchmark::State& state)
{
    std::vector<std::vector<db::Value>> lines;
    for (std::int64_t n = 0; n < InsertRows; ++n)
        lines.push_back(ledgerLine(n));
    for (auto _ : state) {
        const auto folder = emptyLedger(state);
        db::Owner owner;
        db::Database db(owner, folder);
        db.open();
        db.lockTableWrite("gla");
        db::Table table(db, "gla");
        db::Transaction t(db);
        for (const auto& line : lines)
            table.insert(line);
        t.commit();
        db.unlockTableWrite("gla");
    }
    state.SetItemsProcessed(state.iterations() * InsertRows);
}
BENCHMARK(BM_InsertEngine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
