#include "posting/PostingFixture.h"

#include "BenchSupport.h"
#include "PostingData.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <fstream>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

namespace tamdesk::bench {

namespace {

constexpr int PreparingEntries = 1000; // entries per run while the earlier lines are posted

} // namespace

// Posts `earlierLines` lines through the engine, in entries of 10 lines over 1,000 accounts.
void postEarlierLines(db::Database& books, std::int64_t earlierLines)
{
    const auto accounts = fillChart(books, Accounts);
    std::mt19937_64 random(7);
    for (std::int64_t lines = 0; lines < earlierLines;) {
        const int entries = int(std::min<std::int64_t>(PreparingEntries, (earlierLines - lines) / LinesPerEntry));
        postAlone(books, randomEntries(random, accounts, entries, {LinesPerEntry, LinesPerEntry, 12},
                                       freshReference(books)));
        lines += std::int64_t(entries) * LinesPerEntry;
    }
}

// The company with `earlierLines` lines posted through the engine, made once and kept.
std::filesystem::path preparedCompany(std::int64_t earlierLines)
{
    return keptCompany("posting-" + std::to_string(earlierLines), "Posting benchmark",
                       [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        postEarlierLines(books, earlierLines);
    });
}

namespace {

// The folder this process copies its companies into, named by its process number so that two runs
// at once each write their own copy; removed when the program ends.
const std::filesystem::path& copyFolder()
{
    struct Folder {
        std::filesystem::path path = freshFolder("posting-copy-" + std::to_string(::getpid()));
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        Folder() = default;
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

} // namespace

// A fresh copy of the prepared company's file, with its lock file, in this process's own folder.
std::filesystem::path freshCopy(const std::filesystem::path& company)
{
    const auto& copy = copyFolder();
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    std::ofstream(copy / db::Database::LockFileName);
    sqlite3* from = openRaw(company);
    sqlite3* to = nullptr;
    sqlite3_open((copy / db::Database::FileName).c_str(), &to);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(backup);
    sqlite3_close(to);
    sqlite3_close(from);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("cannot copy " + company.string());
    return copy;
}

// Each iteration opens a fresh copy of `company`, lets `prepare` write what the run needs, then
// times `run` alone on it.
void timeOnFreshCopies(benchmark::State& state, const std::filesystem::path& company,
                       const std::function<void(db::Database&)>& prepare,
                       const std::function<void(db::Database&, kitcore::LockWait&)>& run)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = freshCopy(company);
        {
            db::Owner owner;
            db::Database books(owner, copy);
            books.open();
            prepare(books);
            // What the preparation wrote goes into the file now, as the raw counterparts' does when
            // its connection closes: the timed commit does not copy it from the log.
            books.checkpoint();
            kitcore::ScriptedLockWait wait;
            state.ResumeTiming();
            {
                const TimedPart timed(state);
                run(books, wait);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void collecting(bool on)
{
    static bool collected = false;
    if (on != collected)
        CALLGRIND_TOGGLE_COLLECT;
    collected = on;
}

namespace {

// The calling thread's user and system processor time so far, in milliseconds.
std::pair<double, double> threadTimes()
{
    rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

void addPerIteration(benchmark::State& state, const char* name, double value)
{
    benchmark::Counter& counter = state.counters[name];
    counter.flags = benchmark::Counter::kAvgIterations;
    counter.value += value;
}

} // namespace

TimedPart::TimedPart(benchmark::State& state) : state_(state)
{
    std::tie(userStart_, systemStart_) = threadTimes();
    collecting(true);
}

TimedPart::~TimedPart()
{
    collecting(false);
    const auto [user, system] = threadTimes();
    addPerIteration(state_, "user_ms", user - userStart_);
    addPerIteration(state_, "system_ms", system - systemStart_);
}

void check(sqlite3* raw, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(raw));
}

sqlite3_stmt* prepare(sqlite3* raw, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    check(raw, sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr));
    return stmt;
}

// Lets `prepare` write through the engine what a raw run needs in the copy, and lets the copy go.
void prepareThroughEngine(const std::filesystem::path& copy, const std::function<void(db::Database&)>& prepare)
{
    db::Owner owner;
    db::Database books(owner, copy);
    books.open();
    prepare(books);
}

// Runs `write` on a fresh raw connection to each fresh copy of `company`, `prepare` having written
// what it needs through the engine first (untimed).
void timeRawOnFreshCopies(benchmark::State& state, const std::filesystem::path& company,
                          const std::function<void(db::Database&)>& prepare, const std::function<void(sqlite3*)>& write)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = freshCopy(company);
        prepareThroughEngine(copy, prepare);
        sqlite3* raw = openRaw(copy);
        state.ResumeTiming();
        {
            const TimedPart timed(state);
            write(raw);
        }
        state.PauseTiming();
        sqlite3_close(raw);
        state.ResumeTiming();
    }
}

void exec(sqlite3* raw, const char* sql) { check(raw, sqlite3_exec(raw, sql, nullptr, nullptr, nullptr)); }

} // namespace tamdesk::bench
