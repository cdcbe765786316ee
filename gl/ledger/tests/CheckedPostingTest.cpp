// A posting with checks of its own, against a company made by the installer: its check runs once
// when nothing was written between its read snapshot and its locks, again under the locks when
// another workstation wrote meanwhile (refusing, or starting over when the plan then needs other
// locks), in the transaction it checked in when nothing is held elsewhere, and a failure in its
// writes leaves nothing written.
#include "LedgerCompany.h"
#include "WaitWhile.h"

#include "ledger/CheckedPosting.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingEngine.h"

#include "kit/core/LockWait.h"

#include "db/Owner.h"
#include "db/RecordLock.h"
#include "db/Table.h"
#include "l10n/Language.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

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

using tamdesk::test::WaitWhile;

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
                    return plan;
                },
            .lock = [](const Plan& plan, kitcore::LockSet& locks) { locks.add("glm", plan.noted); },
            .write =
                [this](const Plan& plan) {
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
    // What the other workstation posts: `amount` from `credited` to `debited`.
    void theyPost(std::int64_t debited, std::int64_t credited, const char* amount)
    {
        kitcore::LockSet locks(theirs_);
        kitcore::ScriptedLockWait noWait;
        const std::string negative = std::string("-") + amount;
        post(theirs_, Posting{{Entry{{line(debited, amount, "THEIRS"), line(credited, negative.c_str(), "THEIRS")}}}, {}},
             locks, noWait);
    }

    int checks = 0;
    bool failWrite = false;

private:
    LedgerCompany books_;
    db::Owner other_;
    db::Database theirs_{other_, books_.folder()};
};

// The other workstation holds the revenue account while the posting waits for it, writes (or not)
// and lets it go.
TEST(CheckedPostingTest, TheCheckRunsAgainUnderTheLocksOnlyWhenTheBooksChangedSinceItsSnapshot)
{
    struct Case {
        const char* what;
        std::function<void(SaleBooks&)> meanwhile;
        int checks;
        std::int64_t paidInto; // 0: refused
        std::int64_t noted;
        const char* refusal;
    };
    const Case cases[] = {
        {"nothing written", {}, 1, 1010, 1030, ""},
        {"another account's row written",
         [](SaleBooks& b) { b.theyWrite("glm", b.books().accountId(5010), "Glm_description", "Rent"); }, 2, 1010, 1030,
         ""},
        // The amounts the posting adds to are read again: both postings stay in the account's row.
        {"an amount posted to the revenue account", [](SaleBooks& b) { b.theyPost(5010, 4010, "7.00"); }, 2, 1010,
         1030, ""},
        {"the revenue account closed",
         [](SaleBooks& b) { b.theyWrite("glm", b.books().accountId(4010), "Glm_description", "Closed"); }, 2, 0, 0,
         "4010 is closed"},
        // Under the locks the plan needs another lock, or posts otherwise: the posting starts over.
        {"the second bank account changed", [](SaleBooks& b) { b.theyWriteControl("Ctrl_bank_accnt2", 1020); }, 3,
         1010, 1020, ""},
        {"the first bank account changed", [](SaleBooks& b) { b.theyWriteControl("Ctrl_bank_accnt1", 1020); }, 3, 1020,
         1030, ""},
        // The engine's refusal, as the caller words it.
        {"the first bank account not in the chart",
         [](SaleBooks& b) { b.theyWriteControl("Ctrl_bank_accnt1", 1099); }, 3, 0, 0,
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
        EXPECT_EQ(sale.checks, c.checks);
        EXPECT_EQ(refusal, c.refusal);
        if (c.paidInto == 0) {
            EXPECT_EQ(books.books(), before);
            continue;
        }
        EXPECT_EQ(books.sql("SELECT Gla_accnt || '|' || Gla_amount FROM gla WHERE Gla_reference = 'CHECKED'"),
                  (std::vector<std::string>{std::to_string(c.paidInto) + "|" + stored("3.00"),
                                            "4010|" + stored("-3.00")}));
        EXPECT_EQ(books.sql("SELECT Glm_account FROM glm WHERE Glm_description = 'Noted'"),
                  std::vector<std::string>{std::to_string(c.noted)});
        EXPECT_TRUE(books.columnsNotMatchingLines().empty());
    }
}

// A failure in the caller's writes, after the ledger posting was written: nothing stays written,
// and the locks are given back.
TEST(CheckedPostingTest, AFailureInTheWritesLeavesNothingWritten)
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
// the time its question would come at included.
class NeverAskedLockWait : public kitcore::LockWait {
protected:
    std::int64_t nowMs() override
    {
        ADD_FAILURE() << "the posting waited for its locks";
        return 0;
    }
    void pause(int) override { ADD_FAILURE() << "the posting paused for a lock"; }
    bool keepWaiting() override
    {
        ADD_FAILURE() << "the posting asked to keep waiting";
        return false;
    }
};

// With no lock held elsewhere and the file free, the posting checks once and writes in the
// transaction it checked in: it never turns to the lock wait, which only the second path uses.
TEST(CheckedPostingTest, WithNothingHeldElsewhereThePostingChecksOnceAndWritesInOneTransaction)
{
    SaleBooks sale;
    LedgerCompany& books = sale.books();
    NeverAskedLockWait wait;
    EXPECT_EQ(sale.sale().post(books.database(), wait).bank, 1010);
    EXPECT_EQ(sale.checks, 1);
    EXPECT_FALSE(books.database().inTransaction());
    EXPECT_EQ(books.value("SELECT count(*) FROM gla WHERE Gla_reference = 'CHECKED'"), "2");
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
    for (const std::int64_t account : {1010, 1030, 4010})
        EXPECT_NO_THROW(sale.theirs().lockRecord("glm", books.accountId(account))) << account;
}

} // namespace
} // namespace tamdesk::ledger::test::checked
