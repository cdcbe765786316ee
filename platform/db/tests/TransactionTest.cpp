// Transactions and locks within one process: owners, savepoints, locks held to the end of a
// transaction, and locks refused inside a write transaction.
#include "EngineFixture.h"

#include "db/Dataset.h"
#include "db/ReadSnapshot.h"
#include "db/Transaction.h"

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

class TransactionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        db->catalogue().create(ledgerDef());
        rows = std::make_unique<Table>(*db, "gla");
        id = rows->insert(line("1000", 2));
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

TEST_F(TransactionTest, WriteBeginsAtTheFirstSharedWrite)
{
    Owner other;
    Database theirs(other, folder);
    theirs.open();
    Transaction t(*db);
    rows->readById(id);
    Table(theirs, "gla").insert(line("5000")); // not blocked: nothing written yet
    rows->insert(line("2000"));
    t.commit();
    EXPECT_TRUE(has("5000"));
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

    // Before the first write, a conflict is an ordinary locked record that the caller may retry.
    Transaction t(*db);
    expectError(ErrorCode::RecordLocked, [&] { (void)db->lockRecord("gla", id); });
    rows->insert(line("2000"));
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
