// The server's advisory locks over raw connections: each connection is one owner, as each module
// instance's connection is. Skipped when no server is named in TAMDESK_TEST_PG.
#include "LockCases.h"
#include "core/Error.h"
#include "db/LockKeys.h"
#include "db/LockRegistry.h"
#include "db/PgLocks.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// Opens a new server session from the connection string in TAMDESK_TEST_PG, so each call gives the
// tests one more lock owner. On a failed connect it throws with the libpq message; the local
// handle still runs PQfinish as the exception unwinds.
Connection connect()
{
    Connection made(PQconnectdb(std::getenv("TAMDESK_TEST_PG")), &PQfinish);
    if (PQstatus(made.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(made.get()));
    return made;
}

// A schema name no other test uses: every test shares the one database of the cluster.
std::string uniqueSchema()
{
    std::random_device random;
    // The process id keeps test binaries running at the same time apart, and the random number
    // keeps fixtures within one process apart.
    return "locks_" + std::to_string(random()) + "_" + std::to_string(::getpid());
}

// Runs a query and returns the first column of its first row in the server's text form, for
// example "1" for count(*) or "t" for a true boolean. It returns an empty string when there are no
// rows. A status other than tuples is recorded as a failure, but the function still returns.
std::string scalar(PGconn* connection, const std::string& sql)
{
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    EXPECT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(result.get());
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

// Only PGRES_COMMAND_OK counts as success, so this suits BEGIN and ROLLBACK; a statement that
// returns rows would give false.
bool command(PGconn* connection, const char* sql)
{
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql), &PQclear);
    return PQresultStatus(result.get()) == PGRES_COMMAND_OK;
}

// Turns a Lock description from LockCases into the matching PgLocks call. Record locks use both
// number and id, table write locks only the number, and use locks also pass the mode. give below
// mirrors it case for case.
void take(const Lock& lock, PgLocks& locks, const std::string& schema)
{
    switch (lock.kind) {
    case Lock::Kind::Record: locks.lockRecord(schema, lock.number, lock.id); break;
    case Lock::Kind::Write: locks.lockTableWrite(schema, lock.number); break;
    case Lock::Kind::Use: locks.lockTableUse(schema, lock.number, lock.mode); break;
    case Lock::Kind::Company: locks.lockCompanyUse(schema, lock.number, lock.mode); break;
    }
}

void give(const Lock& lock, PgLocks& locks, const std::string& schema)
{
    switch (lock.kind) {
    case Lock::Kind::Record: locks.unlockRecord(schema, lock.number, lock.id); break;
    case Lock::Kind::Write: locks.unlockTableWrite(schema, lock.number); break;
    case Lock::Kind::Use: locks.unlockTableUse(schema, lock.number, lock.mode); break;
    case Lock::Kind::Company: locks.unlockCompanyUse(schema, lock.number, lock.mode); break;
    }
}

// Two connections make two lock owners: a works through the first and b through the second. The
// members are destroyed in reverse order of declaration, so the PgLocks objects go before the
// connections whose raw pointers they keep.
class PgLockTest : public testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so without a server no connection is attempted and the
        // test body does not run.
        if (!std::getenv("TAMDESK_TEST_PG"))
            GTEST_SKIP() << "no PostgreSQL server named in TAMDESK_TEST_PG";
        first = std::make_unique<Connection>(connect());
        second = std::make_unique<Connection>(connect());
        a = std::make_unique<PgLocks>(first->get());
        b = std::make_unique<PgLocks>(second->get());
    }

    // Each fixture gets its own schema, so keys derived from the schema never meet those of
    // another test.
    const std::string schema = uniqueSchema();
    std::unique_ptr<Connection> first, second;
    std::unique_ptr<PgLocks> a, b;
};

class PgLockConflict : public PgLockTest, public testing::WithParamInterface<ConflictCase> {};

TEST_P(PgLockConflict, BetweenTwoConnections)
{
    // Holding `held`, the same owner must be able to take `asked` too. Giving `asked` back once
    // leaves a with only `held`, so b's request meets exactly the conflict the case describes.
    // Where a conflict is expected, releasing `held` must let b through.
    const auto& c = GetParam();
    take(c.held, *a, schema);
    ASSERT_EQ(errorOf([&] { take(c.asked, *a, schema); }), 0) << "a connection conflicted with itself";
    give(c.asked, *a, schema);
    EXPECT_EQ(errorOf([&] { take(c.asked, *b, schema); }), c.code);
    if (c.code != 0) {
        give(c.held, *a, schema);
        EXPECT_EQ(errorOf([&] { take(c.asked, *b, schema); }), 0) << "still refused after the release";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PgLockConflict, testing::ValuesIn(conflictCases));

TEST_F(PgLockTest, ALockTakenAgainIsHeldUntilTheLastRelease)
{
    // Two takes need two releases: after one release the record is still held and b is still
    // refused.
    a->lockRecord(schema, 1, 5);
    a->lockRecord(schema, 1, 5);
    a->unlockRecord(schema, 1, 5);
    EXPECT_TRUE(a->holdsRecord(schema, 1, 5));
    EXPECT_EQ(errorOf([&] { b->lockRecord(schema, 1, 5); }), 10241);
    a->unlockRecord(schema, 1, 5);
    EXPECT_FALSE(a->holdsRecord(schema, 1, 5));
    // The same code 9991 covers three cases: one release more than the takes, a release by a
    // connection that never held the lock, and a table lock that was never taken.
    EXPECT_EQ(errorOf([&] { a->unlockRecord(schema, 1, 5); }), 9991) << "released once too often";
    EXPECT_EQ(errorOf([&] { b->lockRecord(schema, 1, 5); }), 0);
    EXPECT_EQ(errorOf([&] { a->unlockRecord(schema, 1, 5); }), 9991) << "released by a non-holder";
    EXPECT_EQ(errorOf([&] { a->unlockTableUse(schema, 9, exclusive); }), 9991) << "a table never locked";
}

TEST_F(PgLockTest, ATableWriteLockTakenOverOwnRecordsIsGivenBackWithoutFreeingThem)
{
    // a holds record 5, then the write lock on table 1 on top of it. While the table lock is held,
    // b is refused even record 6, which nobody locked on its own.
    a->lockRecord(schema, 1, 5);
    a->lockTableWrite(schema, 1);
    EXPECT_TRUE(a->holdsTableWrite(schema, 1));
    EXPECT_FALSE(a->holdsRecord(schema, 1, 6)) << "the table write lock is not a record lock";
    EXPECT_EQ(errorOf([&] { b->lockRecord(schema, 1, 6); }), 10241);
    a->unlockTableWrite(schema, 1);
    // Giving back the table write lock must not free record 5, which a took separately. Record 6
    // becomes free. b's table write lock then fails because a still holds record 5.
    EXPECT_EQ(errorOf([&] { b->lockRecord(schema, 1, 5); }), 10241);
    EXPECT_EQ(errorOf([&] { b->lockRecord(schema, 1, 6); }), 0);
    EXPECT_EQ(errorOf([&] { b->lockTableWrite(schema, 1); }), 10244);
}

TEST_F(PgLockTest, KeysSitWhereTheLayoutSays)
{
    a->lockRecord(schema, 4, 42);
    a->lockTableUse(schema, 4, shared);
    a->lockCompanyUse(schema, 7, exclusive);
    // Registry number 0 of the schema gives the root key, which company locks use with a minus
    // sign in front.
    const std::string table = std::to_string(lockRegistryNumber(first->get(), schema, 4));
    const std::string root = std::to_string(lockRegistryNumber(first->get(), schema, 0));
    // The server shows a two-integer key as classid and objid, both unsigned oids, and objsubid 2.
    const std::string high = "((classid::bigint + 2147483648) % 4294967296 - 2147483648)";
    // Turns the unsigned oid back into the signed 32-bit half. For example 4294967295 gives
    // (4294967295 + 2147483648) % 4294967296 - 2147483648 = -1, while 7 stays 7.
    const std::string low = "((objid::bigint + 2147483648) % 4294967296 - 2147483648)";
    // Runs on the second connection, filtered by the first connection's backend pid, so only a's
    // advisory locks are listed. They are sorted by both halves so the string is stable.
    const std::string held = scalar(second->get(),
                                    "SELECT string_agg(" + high + " || ',' || " + low + " || ',' || mode, ' ' "
                                        "ORDER BY " + high + ", " + low + ") FROM pg_locks WHERE locktype = "
                                        "'advisory' AND objsubid = 2 AND pid = "
                                        + std::to_string(PQbackendPID(first->get())));
    // Expected layout: the company lock sits at (-root, 7); a shared table use shows as two shared
    // keys, (table, -1) and (table, 0); the record lock is (table, 42) in exclusive mode. -root
    // sorts first.
    EXPECT_EQ(held, "-" + root + ",7,ExclusiveLock " + table + ",-1,ShareLock " + table + ",0,ShareLock " + table
                        + ",42,ExclusiveLock");
}

TEST_F(PgLockTest, IdentitiesAndCompaniesPastTheKeyRangeAreRefusedClearly)
{
    // advisoryKeyLimit itself is accepted; only values past it, and zero or negatives, are
    // refused.
    EXPECT_EQ(errorOf([&] { a->lockRecord(schema, 1, advisoryKeyLimit); }), 0);
    for (const std::int64_t id : {std::int64_t{0}, std::int64_t{-3}, advisoryKeyLimit + 1, std::int64_t{1} << 40}) {
        try {
            a->lockRecord(schema, 1, id);
            ADD_FAILURE() << "identity " << id << " was locked";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.errorCode(), 9991);
            // The refusal message must name 2147483647, so the user sees the bound. An exception
            // of another type would not be caught here and would end the test.
            EXPECT_NE(std::string(e.what()).find("2147483647"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(errorOf([&] { a->lockCompanyUse(schema, 0x80000000u, shared); }), 9991);
    // b can take record 1 id 1 only if none of the refused calls left a lock on the server.
    EXPECT_EQ(errorOf([&] { b->lockRecord(schema, 1, 1); }), 0) << "a refused identity left a lock behind";
}

TEST_F(PgLockTest, AKilledProcessLeavesNoLock)
{
    // Every lock is taken in its exclusive form, so any request from a must conflict with it.
    const Lock held[] = {record(1, 5), tableWrite(2), tableUse(3, exclusive), companyUse(4, exclusive)};
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The pipe is the handshake: the child writes a single byte only after taking all four locks,
    // and the parent's read blocks until then.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child has a connection of its own: a libpq connection never crosses a fork.
        Connection mine(PQconnectdb(std::getenv("TAMDESK_TEST_PG")), &PQfinish);
        PgLocks locks(mine.get());
        for (const Lock& lock : held)
            take(lock, locks, schema);
        (void)!write(ready[1], "k", 1);
        // The child never returns into the test framework; it waits for the parent's SIGKILL.
        for (;;)
            pause();
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    for (const Lock& lock : held)
        EXPECT_NE(errorOf([&] { take(lock, *a, schema); }), 0) << lock.command(schema);
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (const Lock& lock : held)
        EXPECT_EQ(errorWithin([&] { take(lock, *a, schema); }), 0) << lock.command(schema);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(PgLockTest, ADroppedConnectionIsAnErrorAndNeverReconnects)
{
    a->lockRecord(schema, 1, 5);
    // The second argument makes pg_terminate_backend wait up to 10000 ms for the backend to end
    // before answering "t".
    ASSERT_EQ(scalar(second->get(),
                     "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(first->get())) + ", 10000)"),
              "t");
    try {
        a->lockRecord(schema, 1, 6);
        ADD_FAILURE() << "a lock was taken on a dropped connection";
    } catch (const EDBEngineError& e) {
        // Error 8450 with a user message in its first paragraph; text after the first blank line
        // is not compared.
        EXPECT_EQ(e.errorCode(), 8450);
        const std::string told = e.what();
        EXPECT_EQ(told.substr(0, told.find("\n\n")), "The connection to the data server was lost. What you typed is "
                                                      "kept: save again once the server is back.");
    }
    // PgLocks must not reconnect by itself: the dead connection stays dead, and a second attempt
    // gives 8450 again.
    EXPECT_NE(PQstatus(first->get()), CONNECTION_OK) << "the connection came back behind the owner's back";
    EXPECT_EQ(errorOf([&] { a->lockRecord(schema, 1, 7); }), 8450);
    EXPECT_EQ(errorWithin([&] { b->lockRecord(schema, 1, 5); }), 0) << "the dead session kept its lock";
    // Giving back a lock that died with its session is not reported as a failure, and neither is
    // unlockAll afterwards.
    EXPECT_EQ(errorOf([&] { a->unlockRecord(schema, 1, 5); }), 0) << "the lock went with the connection";
    EXPECT_EQ(errorOf([&] { a->unlockAll(); }), 0);
}

// Every kind of lock is taken again on the connection made anew, counted as before; one that
// another connection took in between is lost, and giving it back is no failure.
TEST_F(PgLockTest, LocksAreTakenAgainOnANewConnectionExceptThoseTakenMeanwhile)
{
    const Lock kept[] = {record(1, 5), tableWrite(2), tableUse(3, exclusive), companyUse(4, shared)};
    const Lock lostOnes[] = {record(1, 6), companyUse(7, exclusive)};
    for (const Lock& lock : kept)
        take(lock, *a, schema);
    // Record 5 is now counted twice, so two gives are needed later.
    take(kept[0], *a, schema); // twice
    for (const Lock& lock : lostOnes)
        take(lock, *a, schema);
    ASSERT_EQ(scalar(second->get(),
                     "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(first->get())) + ", 10000)"),
              "t");
    // b takes the lost locks while a has no session, so a's retake cannot get them back.
    for (const Lock& lock : lostOnes)
        ASSERT_EQ(errorWithin([&] { take(lock, *b, schema); }), 0) << lock.command(schema);
    Connection made = connect();
    // takeAgain is called before the move: moving the unique_ptr keeps the same PGconn pointer, so
    // a's pointer stays valid. The old, dead connection is closed when *first is replaced.
    a->takeAgain(made.get());
    *first = std::move(made);

    EXPECT_EQ(a->recordHold(schema, 1, 5), RecordHold::HeldAgain);
    EXPECT_EQ(a->recordHold(schema, 1, 6), RecordHold::Lost);
    for (const Lock& lock : kept)
        EXPECT_NE(errorOf([&] { take(lock.kind == Lock::Kind::Company ? companyUse(4, exclusive) : lock, *b, schema); }),
                  0)
            << lock.command(schema) << " was not taken again";
    for (const Lock& lock : lostOnes)
        EXPECT_EQ(errorOf([&] { give(lock, *a, schema); }), 0) << lock.command(schema);
    EXPECT_EQ(a->recordHold(schema, 1, 6), RecordHold::None);
    // First of the two gives owed for record 5; the loop below gives the second.
    give(kept[0], *a, schema);
    EXPECT_EQ(a->recordHold(schema, 1, 5), RecordHold::HeldAgain) << "released before its last give";
    for (const Lock& lock : kept)
        give(lock, *a, schema);
    EXPECT_EQ(a->recordHold(schema, 1, 5), RecordHold::None);
    for (const Lock& lock : kept)
        EXPECT_EQ(errorOf([&] { take(lock, *b, schema); }), 0) << lock.command(schema) << " was kept";
}

TEST_F(PgLockTest, UnlockAllGivesBackEveryLockOfTheConnection)
{
    for (const Lock& lock : {record(1, 5), record(1, 5), tableWrite(2), tableUse(3, exclusive), companyUse(4, shared)})
        take(lock, *a, schema);
    // A single unlockAll drops the whole count, so record 5, taken twice, is free afterwards.
    a->unlockAll();
    EXPECT_FALSE(a->holdsRecord(schema, 1, 5));
    // The company lock was held shared, so b checks it in exclusive mode.
    for (const Lock& lock : {record(1, 5), tableWrite(2), tableUse(3, exclusive), companyUse(4, exclusive)})
        EXPECT_EQ(errorOf([&] { take(lock, *b, schema); }), 0) << lock.command(schema);
}

TEST_F(PgLockTest, APairIsNumberedOnceWhateverHowManyAskAtOnce)
{
    constexpr int askers = 8;
    std::vector<std::int32_t> numbers(askers);
    std::vector<std::thread> threads;
    // Each thread opens its own connection and writes only its own slot of numbers, so the vector
    // needs no locking. join comes before any read.
    for (int i = 0; i < askers; ++i)
        threads.emplace_back([&, i] {
            const Connection mine = connect();
            numbers[size_t(i)] = lockRegistryNumber(mine.get(), schema, 11);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::set(numbers.begin(), numbers.end()).size(), 1u);
    EXPECT_GT(numbers.front(), 0);
    // Besides all threads seeing the same number, the registry must hold a single row for the
    // pair.
    EXPECT_EQ(scalar(first->get(), "SELECT count(*) FROM public.tamdesk_lock_registry WHERE schema_name = '" + schema
                                       + "' AND table_no = 11"),
              "1");
}

TEST_F(PgLockTest, ANumberMadeInsideARolledBackTransactionStays)
{
    ASSERT_TRUE(command(first->get(), "BEGIN"));
    a->lockRecord(schema, 12, 1);
    ASSERT_TRUE(command(first->get(), "ROLLBACK"));
    // The count comes from the second connection. The row is seen there even though the first
    // connection's transaction was rolled back, so the number was stored outside that transaction.
    EXPECT_EQ(scalar(second->get(), "SELECT count(*) FROM public.tamdesk_lock_registry WHERE schema_name = '" + schema
                                        + "' AND table_no = 12"),
              "1");
    EXPECT_TRUE(a->holdsRecord(schema, 12, 1)) << "a session lock outlives the transaction it was taken in";
    EXPECT_EQ(errorOf([&] { b->lockRecord(schema, 12, 1); }), 10241);
}

} // namespace
