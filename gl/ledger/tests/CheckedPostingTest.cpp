// A posting with checks of its own, against a company made by the installer, in a folder and on the
// server: its check runs once when nothing was written between its read snapshot and its locks
// (on a file: a server cannot tell, and checks again every time), again under the locks when
// another workstation wrote meanwhile (refusing, or starting over when the plan then needs other
// locks), in the transaction it checked in when nothing is held elsewhere, and a failure in its
// writes leaves nothing written. While another workstation holds the books' write lock (the file's,
// the schema's on a server), the posting checks at once without it, then waits for it with its
// locks, and the user hears of it after the busy timeout once, not twice.
#include "LedgerCompany.h"
#include "PatientWait.h"
#include "WaitWhile.h"

#include "ledger/CheckedPosting.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingEngine.h"

#include "kit/core/LockWait.h"

#include "db/Owner.h"
#include "db/RecordLock.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tamdesk::ledger::test::checked {
namespace {

const db::Date Today(2026, 3, 14);

// The plan of a sale of 3.00 of service revenue (4010) paid into the first bank account, noted on
// the second bank account's row (the caller's own write and lock).
struct Plan {
    std::int64_t bank = 0;
    std::int64_t noted = 0; // the identity of the row of the second bank account
    std::optional<Posting> posting;
};

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Line line(std::int64_t account, const char* amount, const char* reference = "CHECKED")
{
    Line made;
    made.account = account;
    made.period = 3;
    made.date = Today;
    made.reference = reference;
    made.amount = money(amount);
    made.description = "Checked posting";
    return made;
}

Line inPeriod(Line made, int period)
{
    made.period = period;
    return made;
}

using tamdesk::test::WaitWhile;

// The sale of 3.00 written: paid into `paidInto`, noted on the row of account `noted`, every column
// still the sum of its lines.
void expectSalePosted(LedgerCompany& books, std::int64_t paidInto, std::int64_t noted)
{
    EXPECT_EQ(books.sql("SELECT Gla_accnt || '|' || Gla_amount FROM gla WHERE Gla_reference = 'CHECKED' "
                        "ORDER BY Gla_accnt"),
              (std::vector<std::string>{std::to_string(paidInto) + "|" + stored("3.00"), "4010|" + stored("-3.00")}));
    EXPECT_EQ(books.sql("SELECT Glm_account FROM glm WHERE Glm_description = 'Noted'"),
              std::vector<std::string>{std::to_string(noted)});
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

// Every case on both storages; on the server, skipped when the run names none.
class CheckedPostingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (LedgerCompany::serverMissing())
            GTEST_SKIP() << "the run names no test server";
    }
};

// The company of the sale, and another workstation on it.
class SaleBooks {
public:
    SaleBooks() { theirs_.open(); }

    LedgerCompany& books() { return books_; }
    db::Database& theirs() { return theirs_; }

    // The sale, refused while 4010 is described as "Closed". Each check counted.
    CheckedPosting<Plan> sale()
    {
        return {
            .check =
                [this] {
                    ++checks;
                    db::Database& company = books_.database();
                    db::Table glm(company, "glm");
                    const auto revenue = glm.readByKey({std::int64_t{4010}});
                    if (revenue->values.at(size_t(glm.fieldIndex("Glm_description"))).toText() == "Closed")
                        throw Refused("4010 is closed");
                    const ControlRecord control(company);
                    Plan plan{control.firstBankAccount(), glm.readByKey({control.integer("Ctrl_bank_accnt2")})->id, {}};
                    plan.posting = Posting{{Entry{{line(plan.bank, "3.00"), line(4010, "-3.00")}}}, {}};
                    if (afterCheck)
                        afterCheck();
                    return plan;
                },
            .lock = [](const Plan& plan, kitcore::LockSet& locks) { locks.add("glm", plan.noted); },
            .write =
                [this](const Plan& plan, bool inCheckSnapshot) {
                    writesInCheckSnapshot.push_back(inCheckSnapshot);
                    db::Table glm(books_.database(), "glm");
                    glm.update(plan.noted, {{glm.fieldIndex("Glm_description"), "Noted"}});
                    if (failWrite)
                        throw std::runtime_error("the write failed");
                },
            .refuse = [](const PostingError& error,
                         const Plan&) { throw Refused(error.message(l10n::English).toStdString()); },
        };
    }

    // What the other workstation writes: a field of a row it locks for the write.
    void theyWrite(const char* table, std::int64_t id, const char* field, const db::Value& value)
    {
        const db::RecordLock lock = theirs_.lockRecord(table, id);
        db::Table rows(theirs_, table);
        rows.update(id, {{rows.fieldIndex(field), value}});
    }
    void theyWriteControl(const char* field, std::int64_t value)
    {
        theyWrite("ctrl", ControlRecord(theirs_).id(), field, value);
    }
    // What the other workstation posts: `amount` from `credited` to `debited`, in `period`.
    void theyPost(std::int64_t debited, std::int64_t credited, const char* amount, int period = 3)
    {
        kitcore::LockSet locks(theirs_);
        kitcore::ScriptedLockWait noWait;
        const std::string negative = std::string("-") + amount;
        post(theirs_,
             Posting{{Entry{{inPeriod(line(debited, amount, "THEIRS"), period),
                             inPeriod(line(credited, negative.c_str(), "THEIRS"), period)}}},
                     {}},
             locks, noWait);
    }

    int checks = 0;
    std::vector<bool> writesInCheckSnapshot; // what each write was told
    bool failWrite = false;
    std::function<void()> afterCheck; // at the end of each check that did not refuse

private:
    LedgerCompany books_;
    db::Owner other_;
    db::Database theirs_{other_, books_.folder()};
};

// The other workstation holds the revenue account while the posting waits for it, writes (or not)
// and lets it go. A server cannot tell that nothing changed: the check runs again under the locks
// there every time, in each round of a posting that starts over.
TEST_F(CheckedPostingTest, TheCheckRunsAgainUnderTheLocksOnlyWhenTheBooksChangedSinceItsSnapshot)
{
    struct Case {
        const char* what;
        std::function<void(SaleBooks&)> meanwhile;
        int checksOnFile;
        int checksOnServer;
        std::int64_t paidInto; // 0: refused
        std::int64_t noted;
        const char* refusal;
    };
    const Case cases[] = {
        {"nothing written", {}, 1, 2, 1010, 1030, ""},
        {"another account's row written",
         [](SaleBooks& b) { b.theyWrite("glm", b.books().accountId(5010), "Glm_description", "Rent"); }, 2, 2, 1010,
         1030, ""},
        // The amounts the posting adds to are read again: both postings stay in the account's row.
        {"an amount posted to the revenue account", [](SaleBooks& b) { b.theyPost(5010, 4010, "7.00"); }, 2, 2, 1010,
         1030, ""},
        {"the revenue account closed",
         [](SaleBooks& b) { b.theyWrite("glm", b.books().accountId(4010), "Glm_description", "Closed"); }, 2, 2, 0, 0,
         "4010 is closed"},
        // Under the locks the plan needs another lock, or posts otherwise: the posting starts over.
        {"the second bank account changed", [](SaleBooks& b) { b.theyWriteControl("Ctrl_bank_accnt2", 1020); }, 3, 4,
         1010, 1020, ""},
        {"the first bank account changed", [](SaleBooks& b) { b.theyWriteControl("Ctrl_bank_accnt1", 1020); }, 3, 4,
         1020, 1030, ""},
        // The engine's refusal, as the caller words it: met as the second round prepares its posting,
        // before its transaction.
        {"the first bank account not in the chart",
         [](SaleBooks& b) { b.theyWriteControl("Ctrl_bank_accnt1", 1099); }, 3, 3, 0, 0,
         "Entry 1, line 1: the account 1099 does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaleBooks sale;
        LedgerCompany& books = sale.books();
        std::string before; // as the other workstation left the books
        std::optional<db::RecordLock> held = sale.theirs().lockRecord("glm", books.accountId(4010));
        bool snapshotOpenWhileWaiting = true;
        WaitWhile wait([&] {
            snapshotOpenWhileWaiting = books.database().inTransaction();
            if (c.meanwhile)
                c.meanwhile(sale);
            before = books.books();
            held.reset();
        });
        std::string refusal;
        try {
            EXPECT_EQ(sale.sale().post(books.database(), wait).bank, c.paidInto);
        } catch (const Refused& refused) {
            refusal = refused.what();
        }
        EXPECT_FALSE(snapshotOpenWhileWaiting);
        EXPECT_EQ(sale.checks, LedgerCompany::onServer() ? c.checksOnServer : c.checksOnFile);
        EXPECT_EQ(refusal, c.refusal);
        // Written after the wait, not in the snapshot its check read; but a posting that started
        // over on a file, nothing held elsewhere any more, writes its second round in its snapshot.
        const bool secondRoundInItsSnapshot = !LedgerCompany::onServer() && c.checksOnFile == 3;
        EXPECT_EQ(sale.writesInCheckSnapshot,
                  std::vector<bool>(c.paidInto == 0 ? 0 : 1, secondRoundInItsSnapshot));
        if (c.paidInto == 0) {
            EXPECT_EQ(books.books(), before);
            continue;
        }
        expectSalePosted(books, c.paidInto, c.noted);
    }
}

// Lines in several periods of three accounts, some in one period together: each column the posting
// adds to gets its lines' sum added to what it held and no other column moves, whether the write
// adds to the amounts its check read (nothing written since) or to those that stand (another
// workstation posted into one of the columns while the posting waited for its locks).
TEST_F(CheckedPostingTest, EachPeriodColumnAddsItsLinesToWhatItHeldAsReadByTheCheckOrAgain)
{
    for (const bool theyPostMeanwhile : {false, true}) {
        SCOPED_TRACE(theyPostMeanwhile);
        SaleBooks sale;
        LedgerCompany& books = sale.books();
        for (const int period : {2, 5, 7})
            books.post(Posting{{Entry{{inPeriod(line(1010, "10.00", "HELD"), period),
                                       inPeriod(line(4010, "-10.00", "HELD"), period)}}},
                               {}});
        const Posting spread{{Entry{{inPeriod(line(4010, "-1.00"), 13), inPeriod(line(1010, "2.00"), 5),
                                     inPeriod(line(4010, "-1.50"), 5), inPeriod(line(1010, "0.25"), 2),
                                     inPeriod(line(5010, "1.00"), 13), inPeriod(line(1010, "0.25"), 5),
                                     inPeriod(line(4010, "-0.25"), 2), inPeriod(line(4010, "-0.75"), 5)}}},
                             {}};
        const CheckedPosting<Plan> posting{
            .check = [&] { return Plan{0, 0, spread}; },
            .lock = [](const Plan&, kitcore::LockSet&) {},
            .write = [](const Plan&, bool) {},
            .refuse = [](const PostingError& error,
                         const Plan&) { throw Refused(error.message(l10n::English).toStdString()); },
        };
        std::optional<db::RecordLock> held;
        if (theyPostMeanwhile)
            held = sale.theirs().lockRecord("glm", books.accountId(1010));
        WaitWhile wait([&] {
            sale.theyPost(4010, 1010, "3.00", 5);
            held.reset();
        });
        posting.post(books.database(), wait);
        EXPECT_EQ(books.sql("SELECT Glm_account || '|' || Glm_current2 || '|' || Glm_current5 || '|' || Glm_current7 "
                            "FROM glm WHERE Glm_account IN (1010, 4010) ORDER BY Glm_account"),
                  (std::vector<std::string>{
                      "1010|" + stored("10.25") + "|" + stored(theyPostMeanwhile ? "9.25" : "12.25") + "|"
                          + stored("10.00"),
                      "4010|" + stored("-10.25") + "|" + stored(theyPostMeanwhile ? "-9.25" : "-12.25") + "|"
                          + stored("-10.00")}));
        EXPECT_EQ(books.sql("SELECT Glm_current13 FROM glm WHERE Glm_account IN (4010, 5010) ORDER BY Glm_account"),
                  (std::vector<std::string>{stored("-1.00"), stored("1.00")}));
        EXPECT_TRUE(books.columnsNotMatchingLines().empty());
    }
}

// A failure in the caller's writes, after the ledger posting was written: nothing stays written,
// and the locks are given back.
TEST_F(CheckedPostingTest, AFailureInTheWritesLeavesNothingWritten)
{
    SaleBooks sale;
    LedgerCompany& books = sale.books();
    const std::string before = books.books();
    sale.failWrite = true;
    kitcore::ScriptedLockWait wait;
    EXPECT_THROW(sale.sale().post(books.database(), wait), std::runtime_error);
    EXPECT_EQ(books.books(), before);
    EXPECT_FALSE(books.database().inTransaction());
    for (const std::int64_t account : {1010, 1030, 4010})
        EXPECT_NO_THROW(sale.theirs().lockRecord("glm", books.accountId(account))) << account;

    sale.failWrite = false;
    EXPECT_EQ(sale.sale().post(books.database(), wait).bank, 1010);
    EXPECT_EQ(books.value("SELECT count(*) FROM gla WHERE Gla_reference = 'CHECKED'"), "2");
}

// How a lock wait that must never be used answers: it fails the test at the first thing asked of it,
// the time its question would come at included, unless `mayStart`: then only a pause or a question
// fails it.
class NeverAskedLockWait : public kitcore::LockWait {
public:
    explicit NeverAskedLockWait(bool mayStart) : mayStart_(mayStart) {}

protected:
    std::int64_t nowMs() override
    {
        if (!mayStart_)
            ADD_FAILURE() << "the posting waited for its locks";
        return 0;
    }
    void pause(int) override { ADD_FAILURE() << "the posting paused for a lock"; }
    bool keepWaiting() override
    {
        ADD_FAILURE() << "the posting asked to keep waiting";
        return false;
    }

private:
    bool mayStart_;
};

// With no lock held elsewhere and the file free, the posting checks once and writes in the
// transaction it checked in, and tells its writes so: it never turns to the lock wait, which only
// the second path uses (a try of the file's write lock that failed when free would take that path,
// and fail here). A server always takes it: the check runs again under the locks in the second
// transaction, which starts the lock wait's clock but never pauses.
TEST_F(CheckedPostingTest, WithNothingHeldElsewhereThePostingChecksOnceAndWritesInOneTransaction)
{
    SaleBooks sale;
    LedgerCompany& books = sale.books();
    NeverAskedLockWait wait(LedgerCompany::onServer());
    EXPECT_EQ(sale.sale().post(books.database(), wait).bank, 1010);
    EXPECT_EQ(sale.checks, LedgerCompany::onServer() ? 2 : 1);
    EXPECT_EQ(sale.writesInCheckSnapshot, std::vector<bool>{!LedgerCompany::onServer()});
    EXPECT_FALSE(books.database().inTransaction());
    expectSalePosted(books, 1010, 1030);
    for (const std::int64_t account : {1010, 1030, 4010})
        EXPECT_NO_THROW(sale.theirs().lockRecord("glm", books.accountId(account))) << account;
}

// Another workstation in a write transaction of its own, on a thread of its own: it holds the
// books' write lock (the file's; the schema's on a server) from its construction until it is let
// go, or, by itself, after half the busy timeout (5 s): a posting that waited for that lock before
// its check would find it free only then, and check after it was let go. When let go it writes
// `write` (the row of `table` locked first, before the transaction) and commits.
class WriteLockHolder {
public:
    struct Write {
        const char* table = nullptr; // none: nothing written
        std::int64_t id = 0;
        const char* field = nullptr;
        db::Value value;
    };

    WriteLockHolder(db::Database& theirs, const Write& write)
    {
        if (write.table)
            rowLock_ = theirs.lockRecord(write.table, write.id);
        std::promise<void> holding;
        thread_ = std::thread([this, &theirs, write, &holding] {
            db::Transaction transaction(theirs);
            holding_ = true;
            holding.set_value();
            {
                std::unique_lock lock(mutex_);
                letGo_.wait_for(lock, std::chrono::milliseconds(2500), [this] { return toldToLetGo_; });
            }
            if (write.table) {
                db::Table rows(theirs, write.table);
                rows.update(write.id, {{rows.fieldIndex(write.field), write.value}});
            }
            transaction.commit();
            holding_ = false;
        });
        holding.get_future().wait();
    }
    ~WriteLockHolder()
    {
        letGo();
        thread_.join();
    }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;

    bool holding() const { return holding_; }
    void letGo()
    {
        {
            const std::lock_guard lock(mutex_);
            toldToLetGo_ = true;
        }
        letGo_.notify_one();
    }
    // Its row lock, given back once it committed.
    void releaseRowLock() { rowLock_.reset(); }

private:
    std::optional<db::RecordLock> rowLock_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable letGo_;
    bool toldToLetGo_ = false;
    std::atomic<bool> holding_ = false;
};

// A user who always keeps waiting, with real pauses; counts the questions.
class CountedPatientWait : public tamdesk::test::PatientWait {
public:
    int questions = 0;
    std::int64_t askedAtMs = 0; // the kit's clock at the last question
    std::function<void()> onQuestion;

    std::int64_t now() { return nowMs(); }

protected:
    bool keepWaiting() override
    {
        ++questions;
        askedAtMs = nowMs();
        if (onQuestion)
            onQuestion();
        return true;
    }
};

// While another workstation holds the write lock, the posting does not wait for it to check: its
// first check runs at once in a read snapshot, the lock still held elsewhere. The other workstation
// lets go once it has, writing (or not) as it does; the posting then waits for the lock with its own
// (and for the row it wrote), and checks again when the books changed (every time on a server).
TEST_F(CheckedPostingTest, WhileAnotherWorkstationHoldsTheWriteLockThePostingChecksAtOnceThenWaitsForIt)
{
    struct Case {
        const char* what;
        std::function<WriteLockHolder::Write(SaleBooks&)> write;
        int checksOnFile;
        std::int64_t paidInto; // 0: refused
        const char* refusal;
    };
    const Case cases[] = {
        {"nothing written", [](SaleBooks&) { return WriteLockHolder::Write{}; }, 1, 1010, ""},
        {"another account's row written",
         [](SaleBooks& b) {
             return WriteLockHolder::Write{"glm", b.books().accountId(5010), "Glm_description", "Rent"};
         },
         2, 1010, ""},
        // The posting meets the account's row locked too, and waits for it.
        {"the revenue account closed",
         [](SaleBooks& b) {
             return WriteLockHolder::Write{"glm", b.books().accountId(4010), "Glm_description", "Closed"};
         },
         2, 0, "4010 is closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaleBooks sale;
        LedgerCompany& books = sale.books();
        std::optional<WriteLockHolder> holder;
        holder.emplace(sale.theirs(), c.write(sale));
        std::vector<bool> heldAtCheck;
        sale.afterCheck = [&] {
            heldAtCheck.push_back(holder->holding());
            holder->letGo();
        };
        CountedPatientWait wait;
        // The row lock goes back once the holder committed, as a workstation gives it back.
        std::string refusal;
        std::thread rowLockGoesBack([&] {
            while (holder->holding())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            holder->releaseRowLock();
        });
        try {
            EXPECT_EQ(sale.sale().post(books.database(), wait).bank, c.paidInto);
        } catch (const Refused& refused) {
            refusal = refused.what();
        }
        rowLockGoesBack.join();
        ASSERT_FALSE(heldAtCheck.empty());
        EXPECT_TRUE(heldAtCheck.front()) << "the first check waited for the write lock";
        EXPECT_EQ(sale.checks, LedgerCompany::onServer() ? 2 : c.checksOnFile);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(wait.questions, 0);
        holder.reset();
        if (c.paidInto == 0)
            EXPECT_EQ(books.sql("SELECT count(*) FROM gla WHERE Gla_reference = 'CHECKED'"),
                      std::vector<std::string>{"0"});
        else
            expectSalePosted(books, c.paidInto, 1030);
    }
}

// Held past the busy timeout, the write lock is told to the user once, when the posting's
// transaction has waited for it that long (5 s): not after a first wait of the snapshot's and a
// second of the transaction's (10 s). The user keeps waiting; the other workstation then lets go,
// and the posting goes through.
TEST_F(CheckedPostingTest, AWriteLockHeldPastTheBusyTimeoutIsToldToTheUserOnceAfterIt)
{
    SaleBooks sale;
    LedgerCompany& books = sale.books();
    std::optional<db::Transaction> theirs(std::in_place, sale.theirs());
    bool heldAtFirstCheck = false;
    sale.afterCheck = [&] {
        if (sale.checks == 1)
            heldAtFirstCheck = theirs.has_value();
    };
    CountedPatientWait wait;
    wait.onQuestion = [&] { theirs.reset(); };
    const std::int64_t began = wait.now();
    EXPECT_EQ(sale.sale().post(books.database(), wait).bank, 1010);
    EXPECT_TRUE(heldAtFirstCheck);
    EXPECT_EQ(wait.questions, 1);
    // The busy timeout and a margin for a loaded machine, well short of twice the timeout.
    EXPECT_GE(wait.askedAtMs - began, 5000);
    EXPECT_LT(wait.askedAtMs - began, 7500);
    expectSalePosted(books, 1010, 1030);
}

} // namespace
} // namespace tamdesk::ledger::test::checked
