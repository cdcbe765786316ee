// A posting with checks of its own, against a company made by the installer: its check runs once
// when nothing was written between its read snapshot and its locks, again under the locks when
// another workstation wrote meanwhile (refusing, or starting over when the plan then needs other
// locks), and a failure in its writes leaves nothing written.
#include "LedgerCompany.h"

#include "ledger/CheckedPosting.h"
#include "ledger/ControlRecord.h"

#include "kit/core/LockWait.h"

#include "db/Owner.h"
#include "db/RecordLock.h"
#include "db/Table.h"
#include "l10n/Language.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tamdesk::ledger::test {
namespace {

const db::Date Today(2026, 3, 14);

// The plan of a sale of 3.00 of service revenue (4010) paid into the first bank account.
struct Plan {
    std::int64_t bank = 0;
    std::int64_t control = 0; // the control record's identity
    std::optional<Posting> posting;
};

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Line line(std::int64_t account, const char* amount)
{
    Line made;
    made.account = account;
    made.period = 3;
    made.date = Today;
    made.reference = "CHECKED";
    made.amount = money(amount);
    made.description = "Checked posting";
    return made;
}

// A wait for locks that, at its first pause, lets `meanwhile` happen.
class WaitWhile : public kitcore::ScriptedLockWait {
public:
    explicit WaitWhile(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}

protected:
    void pause(int milliseconds) override
    {
        ScriptedLockWait::pause(milliseconds);
        if (meanwhile_)
            std::exchange(meanwhile_, {})();
    }

private:
    std::function<void()> meanwhile_;
};

class CheckedPostingTest : public ::testing::Test {
protected:
    CheckedPostingTest() { theirs.open(); }

    // The sale, refused while 4010 is described as "Closed"; it also stores, in the control record's
    // third bank account, the account it paid into. Each check counted.
    CheckedPosting<Plan> sale()
    {
        return {
            .check =
                [this] {
                    ++checks;
                    db::Table glm(books.database(), "glm");
                    const auto revenue = glm.readByKey({std::int64_t{4010}});
                    if (revenue && revenue->values.at(size_t(glm.fieldIndex("Glm_description"))).toText() == "Closed")
                        throw Refused("4010 is closed");
                    const ControlRecord control(books.database());
                    Plan plan{control.firstBankAccount(), control.id(), {}};
                    plan.posting = Posting{{Entry{{line(plan.bank, "3.00"), line(4010, "-3.00")}}}, {}};
                    return plan;
                },
            .lock = [](const Plan& plan, kitcore::LockSet& locks) { locks.add("ctrl", plan.control); },
            .write =
                [this](const Plan& plan) {
                    db::Table ctrl(books.database(), "ctrl");
                    ctrl.update(plan.control, {{ctrl.fieldIndex("Ctrl_bank_accnt3"), plan.bank}});
                    if (failWrite)
                        throw std::runtime_error("the write failed");
                },
            .refuse = [](const PostingError& error,
                         const Plan&) { throw Refused(error.message(l10n::English).toStdString()); },
        };
    }

    // What another workstation writes: a field of a row it locks for the write.
    void theyWrite(const char* table, std::int64_t id, const char* field, const db::Value& value)
    {
        const db::RecordLock lock = theirs.lockRecord(table, id);
        db::Table rows(theirs, table);
        rows.update(id, {{rows.fieldIndex(field), value}});
    }

    std::int64_t controlId() { return std::stoll(books.value("SELECT __id FROM ctrl")); }

    LedgerCompany books;
    db::Owner other;
    db::Database theirs{other, books.folder()};
    int checks = 0;
    bool failWrite = false;
};

// Another workstation holds the revenue account while the posting waits for it, writes (or not)
// and lets it go.
TEST_F(CheckedPostingTest, TheCheckRunsAgainUnderTheLocksOnlyWhenTheBooksChangedSinceItsSnapshot)
{
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        int checks;
        std::int64_t paidInto; // 0: refused
        const char* refusal;
    };
    const Case cases[] = {
        // The engine's refusal, as the caller words it.
        {"the revenue account deleted", [&] { db::Table(theirs, "glm").remove(books.accountId(4010)); }, 2, 0,
         "Entry 1, line 2: the account 4010 does not exist."},
        {"nothing written", {}, 1, 1010, ""},
        {"another account's row written", [&] { theyWrite("glm", books.accountId(5010), "Glm_description", "Rent"); },
         2, 1010, ""},
        {"the revenue account closed",
         [&] { theyWrite("glm", books.accountId(4010), "Glm_description", "Closed"); }, 2, 0, "4010 is closed"},
        // The check under the locks needs 1020's lock, not taken: the posting starts over.
        {"the first bank account changed", [&] { theyWrite("ctrl", controlId(), "Ctrl_bank_accnt1", 1020); }, 3,
         1020, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        checks = 0;
        const std::string before = books.books();
        std::optional<db::RecordLock> held = theirs.lockRecord("glm", books.accountId(4010));
        bool snapshotOpenWhileWaiting = true;
        WaitWhile wait([&] {
            snapshotOpenWhileWaiting = books.database().inTransaction();
            if (c.meanwhile)
                c.meanwhile();
            held.reset();
        });
        std::string refusal;
        try {
            EXPECT_EQ(sale().post(books.database(), wait).bank, c.paidInto);
        } catch (const Refused& refused) {
            refusal = refused.what();
        }
        EXPECT_FALSE(snapshotOpenWhileWaiting);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(refusal, c.refusal);
        if (c.paidInto == 0) {
            EXPECT_EQ(books.books(), before);
            EXPECT_EQ(books.value("SELECT Ctrl_bank_accnt3 FROM ctrl"), "0");
        } else {
            EXPECT_EQ(books.sql("SELECT Gla_accnt || '|' || Gla_amount FROM gla WHERE Gla_reference = 'CHECKED' "
                                "ORDER BY __id DESC LIMIT 2"),
                      (std::vector<std::string>{"4010|" + stored("-3.00"),
                                                std::to_string(c.paidInto) + "|" + stored("3.00")}));
            EXPECT_EQ(books.value("SELECT Ctrl_bank_accnt3 FROM ctrl"), std::to_string(c.paidInto));
        }
        books.setControl("Ctrl_bank_accnt1", 1010);
        books.setControl("Ctrl_bank_accnt3", 0);
        if (c.paidInto == 0) { // the revenue account back as it was
            if (books.value("SELECT count(*) FROM glm WHERE Glm_account = 4010") == "0")
                db::Table(books.database(), "glm").insert({std::int64_t{4010}, "Service revenue", "Revenue"});
            const auto lock = books.database().lockRecord("glm", books.accountId(4010));
            db::Table glm(books.database(), "glm");
            glm.update(books.accountId(4010), {{glm.fieldIndex("Glm_description"), "Service revenue"}});
        }
    }
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

// A failure in the caller's writes, after the ledger posting was written: nothing stays written,
// and the locks are given back.
TEST_F(CheckedPostingTest, AFailureInTheWritesLeavesNothingWritten)
{
    const std::string before = books.books();
    const std::string control = books.value("SELECT * FROM ctrl");
    failWrite = true;
    kitcore::ScriptedLockWait wait;
    EXPECT_THROW(sale().post(books.database(), wait), std::runtime_error);
    EXPECT_EQ(books.books(), before);
    EXPECT_EQ(books.value("SELECT * FROM ctrl"), control);
    EXPECT_FALSE(books.database().inTransaction());
    EXPECT_NO_THROW(theirs.lockRecord("glm", books.accountId(4010)));
    EXPECT_NO_THROW(theirs.lockRecord("ctrl", controlId()));

    failWrite = false;
    EXPECT_EQ(sale().post(books.database(), wait).bank, 1010);
    EXPECT_EQ(books.value("SELECT count(*) FROM gla WHERE Gla_reference = 'CHECKED'"), "2");
}

} // namespace
} // namespace tamdesk::ledger::test
