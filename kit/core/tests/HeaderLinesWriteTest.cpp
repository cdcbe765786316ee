// A header saved or deleted with its lines through the kit's rule, on the journal tables of a test
// company in either storage, with a second module instance as the other workstation: the lines
// stored are exactly the ones written, another entry's lines are never touched, a lock on the
// entry makes the save wait (or give up), a lock on another entry does not, lines stored meanwhile
// are seen under the locks, and a failure part-way writes nothing.
#include "kit/core/HeaderLinesWrite.h"
#include "kit/core/LockWait.h"

#include "TableCompany.h"

#include "db/Dataset.h"
#include "db/Table.h"
#include "ui/SilentAbort.h"

#include <functional>
#include <optional>
#include <stdexcept>

namespace tamdesk::kitcore {
namespace {

using Accounts = std::vector<std::int64_t>;

// The other workstation's locks, given back at its first pause; with `meanwhile`, it first
// writes what it was holding the locks for.
class OtherLetsGoWhileWeWait : public ScriptedLockWait {
public:
    OtherLetsGoWhileWeWait(std::function<void()> letGo, std::function<void()> meanwhile = {})
        : letGo_(std::move(letGo)), meanwhile_(std::move(meanwhile))
    {
    }

protected:
    void pause(int milliseconds) override
    {
        ScriptedLockWait::pause(milliseconds);
        if (pauses().size() != 1)
            return;
        if (meanwhile_)
            meanwhile_();
        letGo_();
    }

private:
    std::function<void()> letGo_;
    std::function<void()> meanwhile_;
};

class HeaderLinesWriteTest : public companydb::test::TableCompanyTest {
protected:
    void SetUp() override
    {
        createCompany({"jglh", "jgld"});
        if (IsSkipped())
            return;
        theirs.setPath(folder);
        theirs.open();
        entry = addEntry("R1", {1000, 2000});
        other = addEntry("R2", {3000});
    }
    void TearDown() override
    {
        if (theirs.isOpen())
            theirs.close();
        TableCompanyTest::TearDown();
    }

    static std::vector<db::Value> keyOf(const char* reference)
    {
        return {db::Value(1), db::Value(reference), db::Value(db::Date(2024, 1, 15))};
    }

    std::int64_t addEntry(const char* reference, const Accounts& accounts)
    {
        const auto key = keyOf(reference);
        const std::int64_t id = db::Table(company, "jglh").insert({key[0], key[1], key[2], db::Value("0- Regular")});
        for (std::int64_t account : accounts)
            addLine(company, reference, account);
        return id;
    }
    static void addLine(db::Database& db, const char* reference, std::int64_t account)
    {
        const auto key = keyOf(reference);
        db::Table(db, "jgld").insert({key[0], key[1], key[2], db::Value(), db::Value(account), db::Value(db::Money()),
                                      db::Value(db::Money())});
    }

    // The accounts of the lines stored under the reference, in key order.
    Accounts stored(const char* reference)
    {
        db::Table lines(company, "jgld");
        Accounts accounts;
        for (const auto& row : lines.readByKeyPrefix(keyOf(reference), {lines.fieldIndex("Jgld_account")}))
            accounts.push_back(row.front().toInt());
        return accounts;
    }
    std::string type(std::int64_t header) { return db::Table(company, "jglh").readById(header)->values[3].toText(); }
    std::int64_t lineId(const char* reference, std::size_t n)
    {
        db::Table lines(company, "jgld");
        return lines.readByKeyPrefix(keyOf(reference), {db::Table::IdentityField}).at(n).front().toInt();
    }

    // Saves R1 with lines of `accounts` and the type `newType`, as a form saves an entry;
    // `failure` runs after each line written.
    void save(const Accounts& accounts, const char* newType, LockWait& wait, const std::function<void()>& failure = {})
    {
        writeWithLines(company, {"jglh", entry, "jgld", [] { return keyOf("R1"); }}, wait, [&] {
            for (std::int64_t account : accounts) {
                addLine(company, "R1", account);
                if (failure)
                    failure();
            }
            db::Table headers(company, "jglh");
            headers.update(entry, {{headers.fieldIndex("Jglh_type"), db::Value(newType)}});
        });
    }

    db::Owner otherOwner;
    db::Database theirs{otherOwner};
    std::int64_t entry = 0;
    std::int64_t other = 0;
};

// The header's own lock is held by the form's edit, as an edit holds it while the user types.
TEST_F(HeaderLinesWriteTest, TheLinesStoredAreThoseWrittenAndNoOtherEntrysChange)
{
    struct Case {
        const char* what;
        Accounts written;
    };
    const Case cases[] = {{"a line added", {1000, 2000, 4000}},
                          {"a line changed", {1000, 4000}},
                          {"a line removed", {2000}},
                          {"every line removed", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto held = company.lockRecord("jglh", entry);
        ScriptedLockWait wait;
        save(c.written, c.what, wait);
        EXPECT_EQ(stored("R1"), c.written);
        EXPECT_EQ(type(entry), c.what);
        EXPECT_EQ(stored("R2"), Accounts{3000});
        EXPECT_TRUE(wait.pauses().empty());
    }
}

TEST_F(HeaderLinesWriteTest, ADeletedHeaderTakesItsLinesWithIt)
{
    ScriptedLockWait wait;
    writeWithLines(company, {"jglh", entry, "jgld", [] { return keyOf("R1"); }}, wait,
                   [&] { db::Table(company, "jglh").remove(entry); });
    EXPECT_FALSE(db::Table(company, "jglh").readById(entry));
    EXPECT_TRUE(stored("R1").empty());
    EXPECT_EQ(stored("R2"), Accounts{3000});
}

// Each entry is locked alone: the other workstation holding a part of this entry makes the save
// wait until it lets go (or give up with nothing written); holding another entry, or a line of
// it, costs the save nothing; a bulk job holding the whole lines table makes it wait too.
TEST_F(HeaderLinesWriteTest, TheSaveWaitsForTheLocksOfItsOwnEntryAlone)
{
    enum class Held { Header, StoredLine, OtherHeader, OtherEntrysLine, LinesTable };
    struct Case {
        const char* what;
        Held held;
        bool waits;
    };
    const Case cases[] = {{"this header", Held::Header, true},
                          {"a line stored under it", Held::StoredLine, true},
                          {"another header", Held::OtherHeader, false},
                          {"another entry's line", Held::OtherEntrysLine, false},
                          {"the lines table's write lock", Held::LinesTable, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<db::RecordLock> lock;
        switch (c.held) {
        case Held::Header: lock = theirs.lockRecord("jglh", entry); break;
        case Held::StoredLine: lock = theirs.lockRecord("jgld", lineId("R1", 1)); break;
        case Held::OtherHeader: lock = theirs.lockRecord("jglh", other); break;
        case Held::OtherEntrysLine: lock = theirs.lockRecord("jgld", lineId("R2", 0)); break;
        case Held::LinesTable: theirs.lockTableWrite("jgld"); break;
        }
        const auto letGo = [&] {
            if (c.held == Held::LinesTable)
                theirs.unlockTableWrite("jgld");
            else
                lock->release();
        };
        const Accounts before = stored("R1");
        const std::string typeBefore = type(entry);
        const Accounts written{c.waits ? 4000 : 5000, std::int64_t(&c - cases)};

        ScriptedLockWait giveUp;
        if (c.waits) {
            EXPECT_THROW(save(written, c.what, giveUp), ui::SilentAbort);
            EXPECT_EQ(stored("R1"), before);
            EXPECT_EQ(type(entry), typeBefore);
        }
        OtherLetsGoWhileWeWait wait(letGo);
        save(written, c.what, wait);
        EXPECT_EQ(wait.pauses().size(), c.waits ? 1u : 0u);
        EXPECT_EQ(stored("R1"), written);
        EXPECT_EQ(type(entry), c.what);
        if (!c.waits)
            letGo();
    }
}

// A line stored under the entry's key while the save waited for its locks was not among those it
// locked: the save sees it under the locks and starts over, so the entry holds the lines written
// and nothing else.
TEST_F(HeaderLinesWriteTest, ALineStoredWhileTheSaveWaitedIsReplacedToo)
{
    auto held = theirs.lockRecord("jglh", entry);
    OtherLetsGoWhileWeWait wait([&] { held.release(); }, [&] { addLine(theirs, "R1", 5000); });
    save({4000}, "1- Recurring", wait);
    EXPECT_EQ(stored("R1"), Accounts{4000});
}

TEST_F(HeaderLinesWriteTest, AFailurePartWayWritesNothing)
{
    ScriptedLockWait wait;
    int written = 0;
    EXPECT_THROW(save({4000, 5000}, "1- Recurring", wait,
                      [&] {
                          if (++written == 2)
                              throw std::runtime_error("the disk is full");
                      }),
                 std::runtime_error);
    EXPECT_EQ(stored("R1"), (Accounts{1000, 2000}));
    EXPECT_EQ(type(entry), "0- Regular");
}

} // namespace
} // namespace tamdesk::kitcore
