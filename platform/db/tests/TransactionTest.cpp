// Transactions and locks within one process: owners, savepoints, locks held to the end of a
// transaction, locks refused inside a write transaction, and the snapshot a writer checks in.
#include "EngineFixture.h"

#include "db/Dataset.h"
#include "db/ReadSnapshot.h"
#include "db/Transaction.h"
#include "db/CheckingSnapshot.h"
#include "db/Connection.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

class TransactionTest : public EngineTest {
protected:
    void prepare() override
    {
        db->catalogue().create(ledgerDef());
        rows = std::make_unique<Table>(*db, "gla");
        id = rows->insert(line("1000", 2));
    }
    static TableDef privateLedger()
    {
        auto def = ledgerDef("work");
        def.isPrivate = true;
        return def;
    }
    bool has(const std::string& account) { return Table(*db, "gla").readByKey({account, 1, 1}).has_value(); }

    std::unique_ptr<Table> rows;
    std::int64_t id = 0;
};

} // namespace

TEST_F(TransactionTest, RollsBackUnlessCommitted)
{
    {
        Transaction t(*db);
        rows->insert(line("2000"));
    }
    EXPECT_FALSE(has("2000"));
    {
        Transaction t(*db);
        rows->insert(line("2000"));
        t.commit();
    }
    EXPECT_TRUE(has("2000"));
}

TEST_F(TransactionTest, AnInsertRefusedForATakenKeyLeavesTheTransactionGoingOn)
{
    Transaction t(*db);
    rows->insert(line("3000"));
    EXPECT_FALSE(rows->insertUnlessTaken(line("1000", 2)));
    EXPECT_TRUE(rows->insertUnlessTaken(line("4000")));
    t.commit();
    EXPECT_TRUE(has("3000"));
    EXPECT_TRUE(has("4000"));
    EXPECT_EQ(Table(*db, "gla").readByKeyPrefix({"1000"}, {Table::IdentityField}).size(), 1u);
}

TEST_F(TransactionTest, NestedTransactionsOfOneOwnerAreSavepoints)
{
    Database second(owner, folder); // another object of the same module instance: same connection
    second.open();
    Table secondRows(second, "gla");

    Transaction outer(*db);
    rows->insert(line("2000"));
    {
        Transaction inner(second);
        secondRows.insert(line("3000"));
        EXPECT_TRUE(has("2000")); // one connection: the inner level sees the outer's writes
    }
    {
        Transaction inner(second);
        secondRows.insert(line("4000"));
        inner.commit();
    }
    outer.commit();
    EXPECT_TRUE(has("2000"));
    EXPECT_FALSE(has("3000"));
    EXPECT_TRUE(has("4000"));
}

TEST_F(TransactionTest, EachObjectEndsItsOwnLevel)
{
    // Two objects of one module instance begin in turn; one of them ends its level first.
    const struct {
        const char* name;
        bool outerRollsBack;
        bool outerKept, innerKept;
    } cases[] = {
        {"the outer level rolls back the inner one with it", true, false, false},
        {"the inner level rolls back alone", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database a(owner, folder), b(owner, folder);
        a.open();
        b.open();
        a.startTransaction();
        Table(a, "gla").insert(line("2000"));
        b.startTransaction();
        Table(b, "gla").insert(line("3000"));
        if (c.outerRollsBack) {
            a.rollback();
            expectError(ErrorCode::InvalidRequest, [&] { b.commit(); }); // its level is gone
        } else {
            b.rollback();
            a.commit();
        }
        EXPECT_EQ(has("2000"), c.outerKept);
        EXPECT_EQ(has("3000"), c.innerKept);
        EXPECT_FALSE(a.inTransaction());
        EXPECT_FALSE(b.inTransaction());
        EXPECT_EQ(db->connection().levels().depth(), 0);
        Table(a, "gla").insert(line("9000")); // nothing left open: a plain write commits at once
        EXPECT_TRUE(has("9000"));
        const auto added = Table(*db, "gla").readByKey({"9000", 1, 1})->id;
        const auto lock = db->lockRecord("gla", added);
        Table(*db, "gla").remove(added);
    }
}

TEST_F(TransactionTest, ALevelWithLevelsOpenInsideItCannotCommit)
{
    Transaction outer(*db);
    rows->insert(line("2000"));
    Transaction inner(*db);
    rows->insert(line("3000"));
    expectError(ErrorCode::InvalidRequest, [&] { outer.commit(); });
    inner.commit();
    outer.commit();
    EXPECT_TRUE(has("2000"));
    EXPECT_TRUE(has("3000"));
}

TEST_F(TransactionTest, UnwindingInAnyOrderLeavesNoTransactionOpen)
{
    std::vector<int> order{0, 1, 2};
    do {
        std::optional<Transaction> levels[3];
        for (int i = 0; i < 3; ++i) {
            levels[i].emplace(*db);
            rows->insert(line(std::to_string(2000 + i)));
        }
        for (const int i : order)
            levels[i].reset();
        EXPECT_EQ(db->connection().levels().depth(), 0);
        EXPECT_FALSE(db->inTransaction());
        EXPECT_FALSE(has("2000"));
        EXPECT_FALSE(has("2002"));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(TransactionTest, ASharedWriterTakesTheWriteLockWhenItBegins)
{
    // Another workstation commits after this transaction began and read; the shared write that
    // follows must not fail as busy. Its first write goes to a private table, or there is none.
    db->catalogue().create(privateLedger());
    for (const bool privateFirst : {false, true}) {
        SCOPED_TRACE(privateFirst ? "private write first" : "read first");
        std::jthread otherWorkstation; // joined however the transaction ends
        {
            const auto lock = db->lockRecord("gla", id);
            Transaction t(*db);
            if (privateFirst)
                Table(*db, "work").insert(line("1"));
            rows->readById(id);
            otherWorkstation = std::jthread([this] {
                Owner other;
                Database theirs(other, folder);
                theirs.open();
                Table(theirs, "gla").insert(line("5000")); // waits for this transaction
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            rows->update(id, {{4, "mine"}});
            t.commit();
        }
        otherWorkstation.join();
        EXPECT_TRUE(has("5000"));
        EXPECT_EQ(rows->readById(id)->values[4], Value("mine"));
        const auto added = rows->readByKey({"5000", 1, 1})->id;
        const auto lock = db->lockRecord("gla", added);
        rows->remove(added);
    }
}

TEST_F(TransactionTest, WhatATransactionWritesIsSaidWhenItBegins)
{
    db->catalogue().create(privateLedger());
    Dataset query(*db);
    query.setSql("SELECT Account FROM gla");
    const struct {
        const char* name;
        TransactionWrites outer;
        std::function<void()> action;
    } refused[] = {
        {"a shared write in a private transaction", TransactionWrites::PrivateTables,
         [&] { rows->insert(line("2000")); }},
        {"a shared writer inside a private transaction", TransactionWrites::PrivateTables,
         [&] { Transaction inner(*db); }},
        {"a shared writer inside a read snapshot", TransactionWrites::Nothing, [&] { Transaction inner(*db); }},
        {"a query opened inside a shared write transaction", TransactionWrites::SharedFile, [&] { query.open(); }},
        {"a query opened inside a private transaction", TransactionWrites::PrivateTables, [&] { query.open(); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        Transaction t(*db, c.outer);
        expectError(ErrorCode::InvalidRequest, c.action);
    }
    Transaction t(*db, TransactionWrites::PrivateTables);
    Table(*db, "work").insert(line("1")); // a private write needs no more
    Transaction inner(*db, TransactionWrites::PrivateTables);
    inner.commit();
    t.commit();
    query.open(); // outside any write transaction
    EXPECT_FALSE(query.isEmpty());
}

TEST_F(TransactionTest, AFailingLockReleaseAfterACommitNeitherFailsItNorKeepsTheOtherLocks)
{
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    const auto second = rows->insert(line("2000"));
    auto first = db->lockRecord("gla", id);
    auto next = db->lockRecord("gla", second);
    Transaction t(*db);
    const auto kept = db->lockRecord("gla", id); // the update's own lock, given back at the end
    rows->update(id, {{4, "mine"}});
    first.release();
    next.release();
    // Something gave the first lock back behind the transaction's back: its release will fail.
    LockManager::instance().unlockRecord(db->lockFile(), std::uint32_t(db->catalogue().info("gla")->tableNo), id,
                                         owner.id());
    EXPECT_NO_THROW(t.commit());
    EXPECT_EQ(rows->readById(id)->values[4], Value("mine"));
    EXPECT_NO_THROW((void)theirs.lockRecord("gla", second));
}

TEST_F(TransactionTest, OwnersConflictWhileOneOwnersObjectsShareLocks)
{
    Database second(owner, folder);
    second.open();
    Owner other;
    Database theirs(other, folder);
    theirs.open();

    auto mine = db->lockRecord("gla", id);
    auto again = second.lockRecord("GLA.DB", id); // the same module instance: counted, no conflict
    expectError(ErrorCode::RecordLocked, [&] { (void)theirs.lockRecord("gla", id); });
    mine.release();
    expectError(ErrorCode::RecordLocked, [&] { (void)theirs.lockRecord("gla", id); });
    again.release();
    const auto held = theirs.lockRecord("gla", id);

    // A write lock for a bulk job conflicts with another owner's record lock.
    expectError(ErrorCode::TableLocked, [&] { db->lockTableWrite("gla"); });
}

TEST_F(TransactionTest, TwoSpellingsOfOneFolderShareTheirLocks)
{
    Owner other;
    Database theirs(other, folder / "." / "");
    theirs.open();
    const auto mine = db->lockRecord("gla", id);
    expectError(ErrorCode::RecordLocked, [&] { (void)theirs.lockRecord("gla", id); });
}

TEST_F(TransactionTest, LocksReleasedInsideATransactionAreHeldToItsEnd)
{
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        auto lock = db->lockRecord("gla", id);
        Transaction t(*db);
        rows->update(id, {{4, "changed"}});
        lock.release();
        expectError(ErrorCode::RecordLocked, [&] { (void)theirs.lockRecord("gla", id); });
        commit ? t.commit() : t.rollback();
        (void)theirs.lockRecord("gla", id);
    }
}

TEST_F(TransactionTest, LockAskedInsideAWriteTransactionRaisesInsteadOfWaiting)
{
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    const auto theirLock = theirs.lockRecord("gla", id);

    // A private transaction does not hold the shared file: a conflict is an ordinary locked
    // record that the caller may retry. A shared writer holds it from its beginning.
    {
        Transaction t(*db, TransactionWrites::PrivateTables);
        expectError(ErrorCode::RecordLocked, [&] { (void)db->lockRecord("gla", id); });
    }
    Transaction t(*db);
    const auto error = expectError(ErrorCode::LockInsideTransaction, [&] { (void)db->lockRecord("gla", id); });
    ASSERT_GE(error.errors().size(), 2u);
    EXPECT_EQ(error.errors()[error.errors().size() - 2].errorCode, int(ErrorCode::RecordLocked));
    EXPECT_FALSE(error.isRetryable());
}

TEST_F(TransactionTest, AWriterKeptWaitingPastTheBusyTimeoutGetsDatabaseBusy)
{
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    Table theirRows(theirs, "gla");
    Transaction t(*db);
    rows->insert(line("2000"));
    const auto error = expectError(ErrorCode::DatabaseBusy, [&] { theirRows.insert(line("3000")); });
    EXPECT_TRUE(error.isRetryable());
    t.commit();
    theirRows.insert(line("3000"));
}

TEST_F(TransactionTest, AReadSnapshotSeesOneStateOfTheFile)
{
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    auto count = [&] {
        Dataset ds(*db);
        ds.setTableName("gla");
        ds.open();
        return ds.recordCount();
    };
    {
        ReadSnapshot snapshot(*db);
        EXPECT_EQ(count(), 1);
        Table(theirs, "gla").insert(line("2000")); // another writer is not blocked
        EXPECT_EQ(count(), 1);
    }
    EXPECT_EQ(count(), 2);
}

// Another owner of the folder, who makes the ledger table again with one field more.
class AnotherOwner {
public:
    explicit AnotherOwner(const std::filesystem::path& folder) : theirs_(other_, folder) { theirs_.open(); }
    void widenTheLedger()
    {
        TableDef wider = ledgerDef();
        wider.fields.push_back({"Memo", FieldType::String, 20, false});
        theirs_.catalogue().drop("gla");
        theirs_.catalogue().create(wider);
    }

private:
    Owner other_;
    Database theirs_;
};

// A table's definition is looked up once per snapshot: another owner's change of it between two
// look-ups in one snapshot is not seen there, and is in the next snapshot, which finds the cached
// definition stale.
TEST_F(TransactionTest, ADefinitionChangedByAnotherOwnerIsReadAgainInTheNextSnapshot)
{
    AnotherOwner theirs(folder);
    const size_t fields = ledgerDef().fields.size();
    rows.reset();
    {
        ReadSnapshot snapshot(*db);
        EXPECT_EQ(Table(*db, "gla").definition().fields.size(), fields);
        theirs.widenTheLedger();
        EXPECT_EQ(Table(*db, "gla").definition().fields.size(), fields);
    }
    ReadSnapshot next(*db);
    EXPECT_EQ(Table(*db, "gla").definition().fields.size(), fields + 1);
}

// A write transaction serves the definitions the connection read before only while nothing was
// committed since but its own rows: another owner's new definition is read again.
TEST_F(TransactionTest, ADefinitionChangedByAnotherOwnerIsReadAgainByTheNextWriteTransaction)
{
    AnotherOwner theirs(folder);
    const size_t fields = ledgerDef().fields.size();
    rows.reset();
    for (int seq = 20; seq < 22; ++seq) {
        Transaction writing(*db);
        Table ledger(*db, "gla");
        EXPECT_EQ(ledger.definition().fields.size(), fields);
        ledger.insert(line("5000", seq)); // a row is no change of the definitions
        writing.commit();                 // a rollback would drop the definitions anyway
    }
    theirs.widenTheLedger();
    Transaction writing(*db);
    EXPECT_EQ(Table(*db, "gla").definition().fields.size(), fields + 1);
}

// A later transaction, asked before it writes, tells whether the file is still as a snapshot read
// it: a row written since by another writer, or by this one, even within the transaction asked, is
// a change; a read is not, nor a row of the writer's private tables. A storage that cannot tell
// (a server) says changed, and so does every answer outside a transaction.
TEST_F(TransactionTest, ATransactionTellsWhetherTheFileIsStillAsASnapshotReadIt)
{
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    int seq = 10;
    const std::function<void()> nothing = [] {};
    const struct {
        const char* what;
        std::function<void()> between;
        std::function<void()> within; // inside the transaction asked, which then writes the shared file
        bool unchanged;
    } cases[] = {
        {"nothing written", nothing, {}, true},
        {"another writer's row", [&] { Table(theirs, "gla").insert(line("2000", ++seq)); }, {}, false},
        {"this writer's row", [&] { rows->insert(line("3000", ++seq)); }, {}, false},
        {"another writer's read", [&] { Table(theirs, "gla").readByKey({"1000", 1, 2}); }, {}, true},
        {"this writer's row within", nothing, [&] { rows->insert(line("4000", ++seq)); }, false},
        {"a table made within", nothing, [&] { db->catalogue().create(ledgerDef("gla" + std::to_string(++seq))); },
         false},
        {"a private row within", nothing,
         [&] {
             db->catalogue().create(privateLedger());
             Table(*db, "work").insert(line("5000"));
         },
         true},
    };
    const bool tells = !db->connection().onServer();
    for (const auto& c : cases)
        for (const TransactionWrites writes : {TransactionWrites::SharedFile, TransactionWrites::Nothing}) {
            if (c.within && writes != TransactionWrites::SharedFile)
                continue;
            std::optional<std::uint64_t> state;
            {
                ReadSnapshot snapshot(*db);
                state = snapshot.state();
            }
            EXPECT_EQ(state.has_value(), tells) << c.what;
            c.between();
            EXPECT_FALSE(db->unchangedSince(state)) << c.what << ": outside a transaction";
            Transaction t(*db, writes);
            if (c.within)
                c.within();
            EXPECT_EQ(db->unchangedSince(state), c.unchanged && tells)
                << c.what << (writes == TransactionWrites::Nothing ? ", deferred" : "");
        }
}

// A checking snapshot on a file is a write transaction when the file's write lock is free at once.
// When another writer holds it, the snapshot is a read snapshot at once, not after the busy timeout:
// the other writer letting go a moment later finds it already made, and it reads the state before
// that writer's commit. On a server it is a read snapshot whatever the other writer does.
TEST_F(TransactionTest, ACheckingSnapshotTakesTheFilesWriteLockOnlyWhenItIsFreeAtOnce)
{
    const bool file = db->connection().writesAlone();
    EXPECT_EQ(file, !db->connection().onServer());
    {
        CheckingSnapshot free(*db);
        EXPECT_EQ(free.writable(), file);
        EXPECT_EQ(free.state().has_value(), file);
    }

    Owner other;
    Database theirs(other, folder);
    theirs.open();
    std::promise<void> holding;
    std::jthread otherWorkstation([&] {
        Transaction t(theirs);
        Table(theirs, "gla").insert(line("2000")); // holds the file's write lock from here
        holding.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        t.commit();
    });
    holding.get_future().wait();
    {
        CheckingSnapshot busy(*db);
        EXPECT_FALSE(busy.writable());
        EXPECT_EQ(busy.state().has_value(), file);
        expectError(ErrorCode::InvalidRequest, [&] { busy.commit(); });
        EXPECT_FALSE(has("2000"));
        otherWorkstation.join();
        EXPECT_FALSE(has("2000")) << "one state of the file";
    }
    EXPECT_TRUE(has("2000"));
    CheckingSnapshot again(*db);
    EXPECT_EQ(again.writable(), file);
}
