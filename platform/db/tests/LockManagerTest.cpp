/*
 * Tests the process-wide LockManager on a data root's lock file, kept in a temporary folder or,
 * under TAMDESK_TEST_STORAGE=server, on the test server. Each LockTest gives two owners, a and b,
 * in this process. LockPeer runs the helper as a separate process whose command lines take and
 * release locks as one more owner, so what another process can still lock is probed from outside.
 * take and give turn a Lock description into the matching call, and the tables of cases drive the
 * parameterized tests. TearDown frees whatever a and b still hold, because the LockManager
 * instance outlives each test.
 */
#include "LockCases.h"
#include "LockPeer.h"
#include "core/Error.h"
#include "db/Database.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "TempDir.h"
#include "TestStorage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace tamdesk::db;
using namespace tamdesk::db::test;
namespace fs = std::filesystem;

namespace {

// Dispatches on lock.kind. Record passes number and id, Write passes number only, and Use and
// Company also pass the mode, so one Lock can be taken here or sent to the peer through command().
void take(const Lock& lock, const fs::path& file, OwnerId owner)
{
    auto& locks = LockManager::instance();
    switch (lock.kind) {
    case Lock::Kind::Record: locks.lockRecord(file, lock.number, lock.id, owner); break;
    case Lock::Kind::Write: locks.lockTableWrite(file, lock.number, owner); break;
    case Lock::Kind::Use: locks.lockTableUse(file, lock.number, owner, lock.mode); break;
    case Lock::Kind::Company: locks.lockCompanyUse(file, lock.number, owner, lock.mode); break;
    }
}

// The release counterpart of take. It takes the same fields, so a Lock passed to take can be
// handed here unchanged.
void give(const Lock& lock, const fs::path& file, OwnerId owner)
{
    auto& locks = LockManager::instance();
    switch (lock.kind) {
    case Lock::Kind::Record: locks.unlockRecord(file, lock.number, lock.id, owner); break;
    case Lock::Kind::Write: locks.unlockTableWrite(file, lock.number, owner); break;
    case Lock::Kind::Use: locks.unlockTableUse(file, lock.number, owner, lock.mode); break;
    case Lock::Kind::Company: locks.unlockCompanyUse(file, lock.number, owner, lock.mode); break;
    }
}

// Turns an expected code into the helper's reply text, as its main prints it: 0 gives "ok" and
// 10241 gives "error 10241".
std::string answer(int code)
{
    return code == 0 ? "ok" : "error " + std::to_string(code);
}

// A data root, in a folder or on the test server (TAMDESK_TEST_STORAGE=server), whose lock file the
// tests lock; each owner locks there as a module instance would, through its own connection on a
// server.
class LockTest : public testing::Test {
protected:
    // On the server the data root has to be created as a database before its lock file can be
    // locked; in a folder, the directory alone is enough.
    void SetUp() override
    {
        if (onTestServer() && !testServer())
            GTEST_SKIP() << "TAMDESK_TEST_PG names no server";
        if (onTestServer())
            Database::create(dataRoot);
        else
            fs::create_directories(dataRoot);
    }
    // Locks are counted per owner in the shared instance, so anything left here would refuse the
    // next test's requests.
    void TearDown() override
    {
        locks.releaseAll(a);
        locks.releaseAll(b);
    }

    // Members initialize in declaration order: dataRoot needs dir, file needs dataRoot, and a and
    // b read the ids of first and second, so these lines must stay in this order.
    tamdesk::test::TempDir dir;
    const fs::path dataRoot = testDataRoot(dir.path());
    const fs::path file = dataRoot / Database::LockFileName;
    LockManager& locks = LockManager::instance();
    Owner first, second;
    const OwnerId a = first.id();
    const OwnerId b = second.id();
};

// Each ConflictCase names a lock that is held, a lock that is asked for, and the code the request
// must get.
class LockConflict : public LockTest, public testing::WithParamInterface<ConflictCase> {};

// The holder first asks for the second lock itself, which must never conflict. That extra hold is
// given back, so only c.held remains when b asks. When b is refused, releasing c.held must let b
// in.
TEST_P(LockConflict, BetweenTwoOwnersOfOneProcess)
{
    const auto& c = GetParam();
    take(c.held, file, a);
    ASSERT_EQ(errorOf([&] { take(c.asked, file, a); }), 0) << "an owner conflicted with itself";
    give(c.asked, file, a);
    EXPECT_EQ(errorOf([&] { take(c.asked, file, b); }), c.code);
    if (c.code != 0) {
        give(c.held, file, a);
        EXPECT_EQ(errorOf([&] { take(c.asked, file, b); }), 0) << "still refused after the release";
    }
}

// The peer holds c.held in its own process and a asks here. command(file, true) builds the
// helper's release line.
TEST_P(LockConflict, BetweenTwoProcesses)
{
    const auto& c = GetParam();
    LockPeer peer;
    ASSERT_EQ(peer.ask(c.held.command(file)), "ok");
    EXPECT_EQ(errorOf([&] { take(c.asked, file, a); }), c.code);
    if (c.code != 0) {
        ASSERT_EQ(peer.ask(c.held.command(file, true)), "ok");
        EXPECT_EQ(errorOf([&] { take(c.asked, file, a); }), 0) << "still refused after the release";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LockConflict, testing::ValuesIn(conflictCases));

// Holds are counted. After two takes and one release, a still holds the lock and b is refused.
// After the second release, one more release gets 9991, and so does a's release of the record b
// now holds.
TEST_F(LockTest, AnOwnerTakesALockAgainAndHoldsItUntilTheLastRelease)
{
    locks.lockRecord(file, 1, 5, a);
    locks.lockRecord(file, 1, 5, a);
    locks.unlockRecord(file, 1, 5, a);
    EXPECT_TRUE(locks.holdsRecord(file, 1, 5, a));
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, 5, b); }), 10241);
    locks.unlockRecord(file, 1, 5, a);
    EXPECT_FALSE(locks.holdsRecord(file, 1, 5, a));
    EXPECT_EQ(errorOf([&] { locks.unlockRecord(file, 1, 5, a); }), 9991) << "released once too often";
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, 5, b); }), 0);
    EXPECT_EQ(errorOf([&] { locks.unlockRecord(file, 1, 5, a); }), 9991) << "released by a non-holder";
}

// Ownership is reported per owner and per kind, and a lock file that was never locked reports
// nothing held.
TEST_F(LockTest, RecordAndTableWriteOwnershipIsReported)
{
    locks.lockTableWrite(file, 4, a);
    EXPECT_TRUE(locks.holdsTableWrite(file, 4, a));
    EXPECT_FALSE(locks.holdsTableWrite(file, 4, b));
    EXPECT_FALSE(locks.holdsRecord(file, 4, 1, a)) << "the table write lock is not a record lock";
    EXPECT_FALSE(locks.holdsRecord(dir / "other.lck", 4, 1, a));
}

// After every step the kernel must still hold what the process's remaining holdings need, and no
// more: a second process probes it.
struct Step {
    int owner; // 0: a, 1: b
    Lock lock;
    // False gives the lock back instead of taking it.
    bool take = true;
};

// steps run in order in this process; each probe pairs a lock the peer asks for with the code it
// must get.
struct UnionCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<Lock, int>> probes;
};

// gtest prints a parameter through this; the case name alone keeps failure messages short.
void PrintTo(const UnionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Trace of TableWriteReleasedAroundAHeldRecord: a holds record 5 of table 1, then takes and gives
// back table 1's write lock. Record 5 must stay refused (10241), records 4 and 6 must be free, and
// the peer's table write must be refused (10244) while a record of the table is held.
const UnionCase unionCases[] = {
    {"RecordReleasedUnderOwnTableWrite",
     {{0, tableWrite(1)}, {0, record(1, 5)}, {0, record(1, 5), false}},
     {{record(1, 5), 10241}, {record(1, 6), 10241}}},
    {"TableWriteReleasedAroundAHeldRecord",
     {{0, record(1, 5)}, {0, tableWrite(1)}, {0, tableWrite(1), false}},
     {{record(1, 5), 10241}, {record(1, 4), 0}, {record(1, 6), 0}, {tableWrite(1), 10244}}},
    {"TableWriteReleasedAroundARecordTakenUnderIt",
     {{0, tableWrite(1)}, {0, record(1, 5)}, {0, tableWrite(1), false}},
     {{record(1, 5), 10241}, {record(1, 6), 0}}},
    {"RecordsOfTwoOwners",
     {{0, record(1, 5)}, {1, record(1, 7)}, {0, record(1, 5), false}},
     {{record(1, 5), 0}, {record(1, 7), 10241}}},
    {"SharedUseOfTwoOwners",
     {{0, tableUse(1, shared)}, {1, tableUse(1, shared)}, {0, tableUse(1, shared), false}},
     {{tableUse(1, exclusive), 10244}, {tableUse(1, shared), 0}}},
    {"ExclusiveUseLoweredToTheSharedUseStillHeld",
     {{0, tableUse(1, exclusive)}, {0, tableUse(1, shared)}, {0, tableUse(1, exclusive), false}},
     {{tableUse(1, shared), 0}, {tableUse(1, exclusive), 10244}}},
    {"SharedUseReleasedUnderTheSameOwnersExclusiveUse",
     {{0, tableUse(1, shared)}, {0, tableUse(1, exclusive)}, {0, tableUse(1, shared), false}},
     {{tableUse(1, shared), 10242}}},
    {"CompanyUseOfTwoOwners",
     {{0, companyUse(2, shared)}, {1, companyUse(2, shared)}, {1, companyUse(2, shared), false}},
     {{companyUse(2, exclusive), 10244}, {companyUse(2, shared), 0}}},
    {"EverythingReleased",
     {{0, tableWrite(1)}, {0, record(1, 5)}, {0, tableUse(1, exclusive)}, {0, record(1, 5), false},
      {0, tableWrite(1), false}, {0, tableUse(1, exclusive), false}},
     {{tableWrite(1), 0}, {tableUse(1, exclusive), 0}}},
};

class LockUnion : public LockTest, public testing::WithParamInterface<UnionCase> {};

// The peer starts only after every step, so it sees the final state. Each probe that succeeds is
// released at once so it cannot refuse a later probe.
TEST_P(LockUnion, KernelLocksMatchWhatIsStillHeld)
{
    for (const auto& step : GetParam().steps) {
        const OwnerId owner = step.owner == 0 ? a : b;
        step.take ? take(step.lock, file, owner) : give(step.lock, file, owner);
    }
    LockPeer peer;
    for (const auto& [probe, code] : GetParam().probes) {
        EXPECT_EQ(peer.ask(probe.command(file)), answer(code)) << probe.command(file);
        if (code == 0) {
            ASSERT_EQ(peer.ask(probe.command(file, true)), "ok");
        }
    }
}

// Names each instance after its case, for example
// Table/LockUnion.KernelLocksMatchWhatIsStillHeld/EverythingReleased.
INSTANTIATE_TEST_SUITE_P(Table, LockUnion, testing::ValuesIn(unionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// a held a shared company use of 4, yet the peer's exclusive request is accepted, showing nothing
// of a's is left. b's record 1/9 is still refused.
TEST_F(LockTest, ReleaseAllFreesOneOwnersLocksAndKeepsTheOthers)
{
    locks.lockTableWrite(file, 2, a);
    locks.lockRecord(file, 2, 8, a);
    locks.lockRecord(file, 1, 5, a);
    locks.lockTableUse(file, 3, a, exclusive);
    locks.lockCompanyUse(file, 4, a, shared);
    locks.lockRecord(file, 1, 9, b);
    locks.releaseAll(a);
    EXPECT_FALSE(locks.holdsRecord(file, 1, 5, a));
    EXPECT_TRUE(locks.holdsRecord(file, 1, 9, b));
    LockPeer peer;
    for (const Lock& freed : {tableWrite(2), record(1, 5), tableUse(3, exclusive), companyUse(4, exclusive)})
        EXPECT_EQ(peer.ask(freed.command(file)), "ok") << freed.command(file);
    EXPECT_EQ(peer.ask(record(1, 9).command(file)), "error 10241");
}

// Record 6 appears twice, so its second release is refused with 9991. Every lock is free
// afterwards, so the other entries were still given back.
TEST_F(LockTest, ReleaseGivesBackAListOfLocksEvenWhenOneIsNotHeld)
{
    std::vector<HeldLock> taken{locks.lockRecord(file, 1, 5, a), locks.lockRecord(file, 1, 6, a),
                                locks.lockTableUse(file, 1, a, exclusive), locks.lockTableWrite(file, 2, a),
                                locks.lockCompanyUse(file, 7, a, exclusive)};
    taken.insert(taken.begin() + 2, taken[1]); // released twice: the second release is refused
    EXPECT_EQ(errorOf([&] { locks.release(taken); }), 9991);
    LockPeer peer;
    for (const Lock& freed :
         {record(1, 5), record(1, 6), tableUse(1, exclusive), tableWrite(2), companyUse(7, exclusive)})
        EXPECT_EQ(peer.ask(freed.command(file)), "ok") << freed.command(file);
}

// Records given back together go back to the lock file in as few requests as what is still held
// among them allows: another owner's record between them, a record taken twice and given back once,
// and a record under the owner's table write lock stay locked; the rest are free.
TEST_F(LockTest, RecordsGivenBackTogetherLeaveLockedWhatIsStillHeldAmongThem)
{
    locks.lockTableWrite(file, 3, a);
    const std::vector<HeldLock> taken{locks.lockRecord(file, 1, 4, a), locks.lockRecord(file, 1, 5, a),
                                      locks.lockRecord(file, 1, 5, a), locks.lockRecord(file, 1, 8, a),
                                      locks.lockRecord(file, 2, 3, a), locks.lockRecord(file, 3, 9, a),
                                      locks.lockRecord(file, 1, 2, a)};
    locks.lockRecord(file, 1, 6, b);
    // taken[2], the second take of record 1/5, is left out, so a still counts one hold on it.
    locks.release(std::vector<HeldLock>{taken[0], taken[1], taken[3], taken[4], taken[5], taken[6]});
    EXPECT_TRUE(locks.holdsRecord(file, 1, 5, a));
    EXPECT_FALSE(locks.holdsRecord(file, 1, 4, a));
    // Worked example for table 1: records 2, 4 and 8 are freed, and 7 was never locked. Record 5,
    // still held by a, and record 6, held by b, stay refused. In table 3, a's table write lock
    // keeps every record refused, including 10, which was never taken.
    LockPeer peer;
    for (const auto& [probe, code] : std::vector<std::pair<Lock, int>>{{record(1, 2), 0},
                                                                       {record(1, 4), 0},
                                                                       {record(1, 5), 10241},
                                                                       {record(1, 6), 10241},
                                                                       {record(1, 7), 0},
                                                                       {record(1, 8), 0},
                                                                       {record(2, 3), 0},
                                                                       {record(3, 9), 10241},
                                                                       {record(3, 10), 10241}})
        EXPECT_EQ(peer.ask(probe.command(file)), answer(code)) << probe.command(file);
}

// Records of several tables given back together may go back in one request, but never over what
// this process still holds between them: another owner's table use, table write lock or record.
TEST_F(LockTest, RecordsOfSeveralTablesGivenBackTogetherLeaveLockedWhatLiesBetweenThem)
{
    const std::vector<HeldLock> taken{locks.lockRecord(file, 1, 5, a), locks.lockRecord(file, 3, 2, a),
                                      locks.lockRecord(file, 5, 1, a), locks.lockRecord(file, 6, 4, a),
                                      locks.lockRecord(file, 8, 3, a)};
    locks.lockTableUse(file, 2, b, exclusive);
    locks.lockTableWrite(file, 4, b);
    locks.lockRecord(file, 7, 9, b);
    locks.release(taken);
    // The gaps hold b's locks: table use 2 refuses a shared use (10242), table write 4 refuses its
    // records, and record 7/9 stays refused. Record 1/6, never locked, is free.
    LockPeer peer;
    for (const auto& [probe, code] : std::vector<std::pair<Lock, int>>{{record(1, 5), 0},
                                                                       {record(1, 6), 0},
                                                                       {tableUse(2, shared), 10242},
                                                                       {record(3, 2), 0},
                                                                       {record(4, 1), 10241},
                                                                       {record(5, 1), 0},
                                                                       {record(6, 4), 0},
                                                                       {record(7, 9), 10241},
                                                                       {record(8, 3), 0}})
        EXPECT_EQ(peer.ask(probe.command(file)), answer(code)) << probe.command(file);
}

// The peer is killed with SIGKILL and never releases anything, yet a can then take every lock it
// held: the locks end with the process.
TEST_F(LockTest, KilledHolderLeavesNoLock)
{
    LockPeer peer;
    const Lock held[] = {record(1, 5), tableWrite(2), tableUse(3, exclusive), companyUse(4, exclusive)};
    for (const Lock& lock : held)
        ASSERT_EQ(peer.ask(lock.command(file)), "ok");
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, 5, a); }), 10241);
    peer.kill();
    for (const Lock& lock : held)
        EXPECT_EQ(errorWithin([&] { take(lock, file, a); }), 0) << lock.command(file);
}

// Server only. The query ends the server session whose advisory lock is record 5 of table 1, found
// through the registry, and waits up to 10000 ms for the session to go.
TEST_F(LockTest, ADroppedServerConnectionIsAnErrorForItsOwnerAloneAndIsNeverMadeAgain)
{
    if (!onTestServer())
        GTEST_SKIP() << "a connection to the server";
    locks.lockRecord(file, 1, 5, a);
    locks.lockRecord(file, 1, 7, b);
    // The server ends the session that holds record 5 of table 1, found through the registry.
    const auto ended = serverColumn(
        dataRoot, "SELECT pg_terminate_backend(l.pid, 10000) FROM pg_locks l JOIN public.tamdesk_lock_registry r "
                  "ON l.classid::bigint = r.number WHERE r.schema_name = current_schema() AND r.table_no = 1 "
                  "AND l.locktype = 'advisory' AND l.objsubid = 2 AND l.objid::bigint = 5");
    ASSERT_EQ(ended, std::vector<std::string>{"t"});
    // From then on a's requests fail with 8450, even of another kind, because the connection is
    // not made again. b's connection is unaffected, and the ended session's record becomes free to
    // b.
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, 6, a); }), 8450);
    EXPECT_EQ(errorOf([&] { locks.lockCompanyUse(file, 2, a, shared); }), 8450) << "connected again";
    EXPECT_TRUE(locks.holdsRecord(file, 1, 7, b));
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, 8, b); }), 0) << "another owner's connection suffered";
    EXPECT_EQ(errorWithin([&] { locks.lockRecord(file, 1, 5, b); }), 0) << "the ended session kept its lock";
}

// The peer spawns /bin/sleep and is then killed. kill with signal 0 only checks that the child
// still exists. Record 5 can then be taken, so the child did not carry the peer's lock on.
TEST_F(LockTest, ProgramStartedByTheHolderDoesNotKeepItsLocks)
{
    LockPeer peer;
    ASSERT_EQ(peer.ask(record(1, 5).command(file)), "ok");
    const std::string started = peer.ask("spawn /bin/sleep 60");
    // A prefix check for "pid "; substr(4) keeps the number after it.
    ASSERT_EQ(started.rfind("pid ", 0), 0u) << started;
    const pid_t child = std::stoi(started.substr(4));
    peer.kill();
    EXPECT_EQ(::kill(child, 0), 0) << "the started program should outlive the holder";
    EXPECT_EQ(errorWithin([&] { locks.lockRecord(file, 1, 5, a); }), 0);
    ::kill(child, SIGKILL);
}

// Through the symlink the same lock file has two paths. a's take through the alias is a second
// hold, b is refused, and one release through the alias leaves a's first hold in place.
TEST_F(LockTest, TwoPathsToOneLockFileAreOneFile)
{
    SKIP_ON_SERVER("a lock file's own paths");
    fs::create_directory_symlink(dataRoot, dir / "alias");
    const fs::path alias = dir / "alias" / "tamdesk.lck";
    locks.lockRecord(file, 1, 5, a);
    EXPECT_EQ(errorOf([&] { locks.lockRecord(alias, 1, 5, a); }), 0) << "an owner conflicted with itself";
    EXPECT_EQ(errorOf([&] { locks.lockRecord(alias, 1, 5, b); }), 10241);
    locks.unlockRecord(alias, 1, 5, a);
    EXPECT_TRUE(locks.holdsRecord(file, 1, 5, a));
}

// The descriptors of this process open on the file now at `path`.
std::vector<int> descriptorsOn(const fs::path& path)
{
    // Files are matched by device and inode rather than by name, so a file replaced at the same
    // path is a different file. A path that does not exist yields an empty list.
    struct stat wanted {};
    std::vector<int> found;
    if (::stat(path.c_str(), &wanted) != 0)
        return found;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        struct stat st {};
        const int fd = std::stoi(entry.path().filename().string());
        if (::fstat(fd, &st) == 0 && st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino)
            found.push_back(fd);
    }
    return found;
}

TEST_F(LockTest, AnOpenDatabaseKeepsItsLockFileOpenAndAReplacedFileIsOpenedAnew)
{
    SKIP_ON_SERVER("a lock file's own descriptor");
    // While kept, a single descriptor serves every lock and release, so repeated rounds must not
    // open the file again.
    const auto kept = locks.keepOpen(file);
    const auto open = descriptorsOn(file);
    ASSERT_EQ(open.size(), 1u);
    for (int round = 0; round < 3; ++round) {
        locks.lockRecord(file, 1, 5, a);
        locks.unlockRecord(file, 1, 5, a);
        EXPECT_EQ(descriptorsOn(file), open) << "the file was opened again, round " << round;
    }

    // The company made again while the file was kept: its new lock file is the one locked.
    fs::remove(file);
    LockPeer peer;
    ASSERT_EQ(peer.ask(record(1, 5).command(file)), "ok");
    // The refusal shows a's request reaches the new file the peer locked, not the kept one.
    // Afterwards no descriptor stays on the new file, because only the old one was kept.
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, 5, a); }), 10241) << "a lock taken on a file that is gone";
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, 6, a); }), 0);
    locks.unlockRecord(file, 1, 6, a);
    EXPECT_TRUE(descriptorsOn(file).empty()) << "the new file is kept by nothing";

    locks.letClose(kept);
    // A handle let go once is refused the second time with 9991.
    EXPECT_EQ(errorOf([&] { locks.letClose(kept); }), 9991) << "let go twice";
}

TEST_F(LockTest, LockFileIsCreatedSharedWithTheGroupOnlyWhateverTheUmask)
{
    SKIP_ON_SERVER("a lock file's own permissions");
    struct Case {
        mode_t umask;
        mode_t expected;
    };
    // The umasks include 077, which clears the group bits, and 0, which would allow others; each
    // must still give 0660.
    for (const auto& c : {Case{022, 0660}, Case{002, 0660}, Case{077, 0660}, Case{0, 0660}}) {
        const fs::path created = dir / ("umask" + std::to_string(c.umask) + ".lck");
        // umask is process-wide, so it is restored right after the file is created.
        const mode_t previous = ::umask(c.umask);
        locks.lockRecord(created, 1, 1, a);
        ::umask(previous);
        struct stat st {};
        ASSERT_EQ(::stat(created.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.expected) << "umask " << c.umask;
    }
}

TEST_F(LockTest, RefusesNumbersOutsideTheLockRanges)
{
    SKIP_ON_SERVER("the server's key ranges are another's (PgLocksTest)");
    // Ids 0 and -3 are refused, and both limits are exclusive: idLimit and tableLimit are refused
    // while one below each is accepted.
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, 0, a); }), 9991);
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, -3, a); }), 9991);
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, 1, LockManager::idLimit, a); }), 9991);
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, LockManager::tableLimit, 1, a); }), 9991);
    EXPECT_EQ(errorOf([&] { locks.lockTableWrite(file, LockManager::tableLimit, a); }), 9991);
    EXPECT_EQ(errorOf([&] { locks.lockRecord(file, LockManager::tableLimit - 1, LockManager::idLimit - 1, a); }), 0);
}

TEST_F(LockTest, MissingFolderIsAStorageFailure)
{
    SKIP_ON_SERVER("a lock file's folder");
    // A missing folder gives 8449, not the 9991 returned for bad numbers.
    EXPECT_EQ(errorOf([&] { locks.lockRecord(dir / "missing" / "tamdesk.lck", 1, 1, a); }), 8449);
}

} // namespace
