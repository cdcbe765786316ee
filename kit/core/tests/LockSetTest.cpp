// Lock sets and atomic postings against a real database folder, with a second module instance
// (owner) as the other workstation.
#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "ui/SilentAbort.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace tamdesk::kitcore {
namespace {

// Two module instances with separate owners open the same newly created folder, so theirs plays
// the other workstation: a lock taken through one shows as RecordLocked to the other.
class LockSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must exist before either instance opens it, and the tables are created only
        // after both are open.
        db::Database::create(folder);
        db.open();
        theirs.open();
        db::TableDef def;
        def.name = "acct";
        def.fields = {{"Code", db::FieldType::String, 10, true}, {"Total", db::FieldType::Integer, 0, false}};
        def.primaryKey = {"Code"};
        db.catalogue().create(def);
        // jrnl reuses the same definition with only its name changed, so it has the same Code key
        // and Total field as acct.
        def.name = "jrnl";
        db.catalogue().create(def);
        db::Table rows(db, "acct");
        first = rows.insert({"A", 0});
        second = rows.insert({"B", 0});
        // Every Total starts at 0, which the posting test's expected totals rely on.
        journalRow = db::Table(db, "jrnl").insert({"J", 0});
    }
    // Probes a record as the other owner; the lock returned is not kept, so one probe does not
    // hold anything over to the next.
    bool theyCanLock(const std::string& table, std::int64_t id)
    {
        try {
            (void)theirs.lockRecord(table, id);
            return true;
        } catch (const db::EDBEngineError& e) {
            // Only RecordLocked means "no"; any other engine error is rethrown, so a broken setup
            // fails the test instead of reading as a held lock.
            if (!e.is(db::ErrorCode::RecordLocked))
                throw;
            return false;
        }
    }
    // Reads field 1, Total, of an acct row; the row is assumed to exist.
    std::int64_t total(std::int64_t id) { return db::Table(db, "acct").readById(id)->values[1].toInt(); }

    test::TempDir dir;
    // Declared after dir and before owner, other, db and theirs, so the path is computed from the
    // temporary directory before either database member is constructed with it; moving this member
    // below them would hand them an unset path.
    std::filesystem::path folder = dir.path() / "co";
    db::Owner owner, other;
    db::Database db{owner, folder};
    db::Database theirs{other, folder};
    std::int64_t first = 0, second = 0, journalRow = 0;
};

// A wait whose first pause is when the other workstation lets go.
class OtherLetsGoWhileWeWait : public ScriptedLockWait {
public:
    // Keeps a reference to the other owner's lock, which must outlive this wait.
    explicit OtherLetsGoWhileWeWait(db::RecordLock& theirs) : theirs_(theirs) {}

protected:
    // The base records the pause first, so pauses() still counts it, and only then is the other
    // owner's lock let go so the next attempt can succeed.
    void pause(int milliseconds) override
    {
        ScriptedLockWait::pause(milliseconds);
        theirs_.release();
    }

private:
    db::RecordLock& theirs_;
};

TEST_F(LockSetTest, TakesEveryLockOrNoneAndGivesThemBackAtScopeEnd)
{
    // The other owner holds B before the set is built, so the set can never be taken whole on its
    // first try.
    auto held = theirs.lockRecord("acct", second);
    {
        LockSet locks(db);
        locks.add("acct", second);
        locks.add("jrnl", journalRow);
        locks.add("acct", first);
        // A wait with no scripted answers abandons at its first question, which comes out as
        // ui::SilentAbort.
        ScriptedLockWait abandon;
        EXPECT_THROW(locks.acquire(abandon), ui::SilentAbort);
        EXPECT_FALSE(locks.held());
        EXPECT_TRUE(theyCanLock("acct", first)) << "half a set stayed locked";
        EXPECT_TRUE(theyCanLock("jrnl", journalRow));

        // Second try: the first attempt fails on B, the wait's single pause lets B go, and the
        // retry takes all three locks.
        OtherLetsGoWhileWeWait wait(held);
        locks.acquire(wait);
        EXPECT_EQ(wait.pauses().size(), 1u);
        EXPECT_TRUE(locks.held());
        EXPECT_FALSE(theyCanLock("acct", first));
        EXPECT_FALSE(theyCanLock("acct", second));
        EXPECT_FALSE(theyCanLock("jrnl", journalRow));
    }
    // Leaving the block gives every lock back without an explicit release.
    EXPECT_TRUE(theyCanLock("acct", first));
    EXPECT_TRUE(theyCanLock("acct", second));
    EXPECT_TRUE(theyCanLock("jrnl", journalRow));
}

// Trying waits for nothing, outside a write transaction and inside one: another owner's record in
// the way of a record or of a table write lock leaves nothing taken; once it is let go, all is.
TEST_F(LockSetTest, TryingTakesEveryLockOrNoneWithoutWaiting)
{
    // Four runs: outside or inside a transaction, with a record lock or the acct table write lock
    // blocked by the other owner's B.
    for (const bool inTransaction : {false, true})
        for (const bool tableWrite : {false, true}) {
            SCOPED_TRACE(std::string(inTransaction ? "inside" : "outside") + " a write transaction, "
                         + (tableWrite ? "a table write lock" : "a record") + " in the way");
            // Optional so that B can be let go part-way through the run.
            std::optional<db::RecordLock> held = theirs.lockRecord("acct", second);
            std::optional<db::Transaction> transaction;
            if (inTransaction)
                transaction.emplace(db);
            LockSet locks(db);
            locks.add("jrnl", journalRow);
            if (tableWrite)
                locks.addTableWrite("acct");
            else
                locks.add("acct", second);
            locks.add("acct", first);
            // tryAcquire reports failure with false instead of waiting or throwing.
            EXPECT_FALSE(locks.tryAcquire());
            EXPECT_FALSE(locks.held());
            transaction.reset(); // what was let go inside it is given back as it ends
            EXPECT_TRUE(theyCanLock("jrnl", journalRow)) << "half a set stayed locked";
            EXPECT_TRUE(theyCanLock("acct", first));

            held.reset();
            // The inside case opens a fresh transaction for the second try, so the successful take
            // is also checked within one.
            if (inTransaction)
                transaction.emplace(db);
            EXPECT_TRUE(locks.tryAcquire());
            EXPECT_TRUE(locks.held());
            EXPECT_FALSE(theyCanLock("jrnl", journalRow));
            EXPECT_FALSE(theyCanLock("acct", first));
            EXPECT_FALSE(theyCanLock("acct", second));
            transaction.reset();
            // Released explicitly after the transaction ends, so the last check sees B free again.
            locks.release();
            EXPECT_TRUE(theyCanLock("acct", second));
        }
}

// The other owner holds A only, yet a write lock on the whole acct table must wait for it, and
// once taken it also keeps them off B.
TEST_F(LockSetTest, ATableWriteLockWaitsForOtherOwnersRecordLocks)
{
    auto held = theirs.lockRecord("acct", first);
    LockSet locks(db);
    locks.addTableWrite("acct");
    OtherLetsGoWhileWeWait wait(held);
    locks.acquire(wait);
    EXPECT_EQ(wait.pauses().size(), 1u);
    EXPECT_FALSE(theyCanLock("acct", second));
    locks.release();
    EXPECT_TRUE(theyCanLock("acct", second));
}

// The failing run comes first and writes nothing, so the succeeding run still starts from 0 and
// ends with 5 on A and -5 on B.
TEST_F(LockSetTest, APostingWritesEverythingOrNothingAndGivesItsLocksBackEitherWay)
{
    db::Table rows(db, "acct");
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "fails halfway" : "succeeds");
        LockSet locks(db);
        locks.add("acct", first);
        locks.add("acct", second);
        ScriptedLockWait wait;
        auto post = [&] {
            // The body runs with the set's locks held, which its first check confirms.
            postAtomically(db, locks, wait, [&] {
                EXPECT_FALSE(theyCanLock("acct", first)) << "written without its lock";
                // Field index 1 is Total.
                rows.update(first, {{1, total(first) + 5}});
                if (fails)
                    throw std::runtime_error("validation failed");
                rows.update(second, {{1, total(second) - 5}});
            });
        };
        if (fails)
            EXPECT_THROW(post(), std::runtime_error);
        else
            post();
        EXPECT_EQ(total(first), fails ? 0 : 5);
        EXPECT_EQ(total(second), fails ? 0 : -5);
        // Either way no transaction is left open and both records are free again.
        EXPECT_FALSE(db.inTransaction());
        EXPECT_TRUE(theyCanLock("acct", first));
        EXPECT_TRUE(theyCanLock("acct", second));
    }
}

// What a posting checked again under its locks may write under them: only what the locks it holds
// list, whatever the order or repetitions; a table's write lock stands for no record of it.
TEST_F(LockSetTest, ASetIncludesTheLocksItListsAndNoOther)
{
    // The set compared against: records B and A plus jrnl's table write lock; it is never
    // acquired, since includes only compares what the sets list.
    LockSet held(db);
    held.add("acct", second);
    held.add("acct", first);
    held.addTableWrite("jrnl");
    struct Case {
        const char* what;
        std::function<void(LockSet&)> add;
        bool included;
    };
    // A table's write lock does not cover a record of that table, nor do record locks stand for
    // the whole table, so both of those cases are expected to be excluded.
    const Case cases[] = {
        {"nothing", [](LockSet&) {}, true},
        {"the same, listed twice in another order",
         [&](LockSet& locks) {
             locks.addTableWrite("jrnl");
             locks.add("acct", first);
             locks.add("acct", first);
             locks.add("acct", second);
         },
         true},
        {"the same records listed together", [&](LockSet& locks) { locks.add("acct", {first, second}); }, true},
        {"another record", [&](LockSet& locks) { locks.add("acct", second + 100); }, false},
        {"another record listed with one held", [&](LockSet& locks) { locks.add("acct", {first, second + 100}); },
         false},
        {"a record of a table written whole", [&](LockSet& locks) { locks.add("jrnl", journalRow); }, false},
        {"a table written whole instead of its records", [&](LockSet& locks) { locks.addTableWrite("acct"); }, false},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh set, so no case's additions carry over into the next.
        LockSet needed(db);
        c.add(needed);
        EXPECT_EQ(held.includes(needed), c.included) << c.what;
    }
}

} // namespace
} // namespace tamdesk::kitcore
