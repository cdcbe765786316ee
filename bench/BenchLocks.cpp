// Locking and unlocking one record while another module instance holds 0 or 1,000 other records of
// the same table: what an Edit and its Post or Cancel cost in locks on each storage.
#include "BenchLocks.h"

#include "BenchSupport.h"
#include "EngineMeasures.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/RecordLock.h"
#include "db/Storage.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

namespace tamdesk::bench {

namespace {

// Holds the connection string, which registerLockBenchmarks sets only when it is given one.
std::string& server()
{
    static std::string connection;
    return connection;
}

// Two owners on one folder act as two module instances. The other instance locks ids 2 up to 1 +
// range(0), so 0 or 1,000 records, and keeps those locks in the vector for the whole timed loop.
// Only locking and releasing record 1 is timed.
void lockOneRecord(benchmark::State& state, const std::filesystem::path& folder)
{
    db::Owner owner, other;
    db::Database db(owner, folder), othersDb(other, folder);
    db.open();
    othersDb.open();
    std::vector<db::RecordLock> othersLocks;
    for (std::int64_t id = 2; id < 2 + state.range(0); ++id)
        othersLocks.push_back(othersDb.lockRecord("gla", id));
    for (auto _ : state) {
        db::RecordLock lock = db.lockRecord("gla", 1);
        lock.release();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LockRecord(benchmark::State& state)
{
    const auto folder = freshFolder("locks");
    createEmptyLedger(folder);
    lockOneRecord(state, folder);
}

void BM_LockRecordPg(benchmark::State& state)
{
    static std::atomic<int> made{0};
    // The process id plus the counter make a unique schema for each run, and the "1" suffix names
    // its company. The schema is dropped after the run.
    const auto root = keptFolder("pg") / ("locks" + std::to_string(::getpid()) + "x" + std::to_string(++made) + "x");
    db::useServer(root, server());
    const auto folder = root.parent_path() / (root.filename().string() + "1");
    createEmptyLedger(folder);
    lockOneRecord(state, folder);
    db::dropDatabase(folder);
}

} // namespace

// The SQLite benchmark is always registered; the server one only when a connection string is
// given.
void registerLockBenchmarks(const char* connection)
{
    benchmark::RegisterBenchmark("BM_LockRecord", BM_LockRecord)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
    if (!connection)
        return;
    server() = connection;
    benchmark::RegisterBenchmark("BM_LockRecordPg", BM_LockRecordPg)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
}

} // namespace tamdesk::bench
