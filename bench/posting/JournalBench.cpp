// The journal posting against raw SQLite (see PostingFixture.h): one run of 100,000 lines (10,000
// balanced entries of 10 lines over 1,000 accounts) posted into a company whose ledger already
// holds 10,000 or 1,000,000 lines.
//   BM_PostRun  through the posting engine (checks, locks, one transaction, writes in index order)
//   BM_PostRaw  the same lines inserted in the order generated and the same period-column updates
//               (one per account), with raw prepared statements in one transaction
#include "posting/PostingFixture.h"
#include "BenchSupport.h"
#include "PostingData.h"

#include "ledger/Posting.h"
#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Owner.h"
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <random>
#include <string>

namespace tamdesk::bench {
namespace {

// Times posting the same fixed run of 100,000 ledger lines two ways: through the posting engine,
// and by hand with raw SQLite statements. theRun builds the run once per benchmark, before any
// iteration. Each iteration then writes into a fresh copy of the prepared company, made outside
// the timing. countLines turns the iteration count into a lines-per-second rate, so the two ways
// can be compared.
constexpr int RunEntries = 10'000;

// The run every iteration posts, over the prepared company's accounts.
ledger::Posting theRun(const std::filesystem::path& company)
{
    db::Owner owner;
    db::Database books(owner, company);
    books.open();
    // The fixed seed makes every call build the same entries over the same chart.
    std::mt19937_64 random(42);
    return randomEntries(random, fillChart(books, Accounts), RunEntries, {LinesPerEntry, LinesPerEntry, 12},
                         freshReference(books));
}

void countLines(benchmark::State& state)
{
    // With kIsRate, for example 10,000 entries × 10 lines × 5 iterations = 500,000 lines, divided
    // by the elapsed time.
    state.counters["lines_per_s"] = benchmark::Counter(double(RunEntries) * LinesPerEntry * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

void BM_PostRun(benchmark::State& state)
{
    const auto company = preparedCompany(state.range(0));
    const auto run = theRun(company);
    // The preparation step is empty, so only postAlone falls inside the timed part.
    timeOnFreshCopies(state, company, [](db::Database&) {},
                      [&](db::Database& books, kitcore::LockWait&) { postAlone(books, run); });
    countLines(state);
}

void postRaw(sqlite3* raw, const ledger::Posting& run)
{
    // IMMEDIATE takes the write lock at once, so every insert and update below commits together.
    check(raw, sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* last = prepare(raw, "SELECT ifnull(max(Gla_seq), 0) FROM gla");
    check(raw, sqlite3_step(last));
    // Numbering carries on from the highest existing Gla_seq; an empty gla starts at 1.
    std::int64_t seq = sqlite3_column_int64(last, 0) + 1;
    sqlite3_finalize(last);
    sqlite3_stmt* insert = prepare(raw, "INSERT INTO gla (Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, "
                                        "Gla_amount, Gla_type, Gla_seq, Gla_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Periods index the array directly (1 to 13), so slot 0 stays unused.
    std::map<std::int64_t, std::array<std::int64_t, 14>> sums;
    for (const auto& entry : run.entries)
        for (const auto& line : entry.lines) {
            sqlite3_bind_int64(insert, 1, line.account);
            sqlite3_bind_int64(insert, 2, line.period);
            sqlite3_bind_int64(insert, 3, line.journal);
            const auto date = line.date.toIsoText();
            // The date string dies at the end of each pass, so SQLite must copy it; reference and
            // description outlive the step and are bound without copying.
            sqlite3_bind_text(insert, 4, date.c_str(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, line.reference.c_str(), int(line.reference.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 6, line.amount.raw());
            sqlite3_bind_text(insert, 7, "", 0, SQLITE_STATIC);
            sqlite3_bind_int64(insert, 8, seq++);
            sqlite3_bind_text(insert, 9, line.description.c_str(), int(line.description.size()), SQLITE_STATIC);
            check(raw, sqlite3_step(insert));
            sqlite3_reset(insert);
            // Totals per account and period feed one update per account after all inserts.
            sums[line.account][size_t(line.period)] += line.amount.raw();
        }
    sqlite3_finalize(insert);
    std::string assignments;
    for (int period = 1; period <= 13; ++period) {
        const auto column = "Glm_current" + std::to_string(period);
        // Builds "Glm_current1 = ifnull(Glm_current1, 0) + ?, …" through period 13, so
        // placeholders 1 to 13 are the periods and 14 is the account.
        assignments += (period > 1 ? ", " : "") + column + " = ifnull(" + column + ", 0) + ?";
    }
    sqlite3_stmt* update = prepare(raw, "UPDATE glm SET " + assignments + " WHERE Glm_account = ?");
    // The map walks accounts in ascending order and binds all 13 periods, zeros included.
    for (const auto& [account, periods] : sums) {
        for (int period = 1; period <= 13; ++period)
            sqlite3_bind_int64(update, period, periods[size_t(period)]);
        sqlite3_bind_int64(update, 14, account);
        check(raw, sqlite3_step(update));
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    check(raw, sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr));
}

void BM_PostRaw(benchmark::State& state)
{
    const auto company = preparedCompany(state.range(0));
    const auto run = theRun(company);
    for (auto _ : state) {
        // Copying and opening, like the close below, stay out of the timing.
        state.PauseTiming();
        const auto copy = freshCopy(company);
        sqlite3* raw = openRaw(copy);
        state.ResumeTiming();
        postRaw(raw, run);
        state.PauseTiming();
        sqlite3_close(raw);
        state.ResumeTiming();
    }
    countLines(state);
}

BENCHMARK(BM_PostRun)->Arg(10'000)->Arg(1'000'000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamdesk::bench
