// What a workstation whose connections the server ended still holds once they are made again, while
// another workstation (a second process) took locks in between: a record it gives back never frees
// another record's hold on their table, and a table's or company's use taken from it meanwhile takes
// every record under it with it. Server only.
#include "EngineFixture.h"
#include "LockPeer.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/RecordLock.h"

#include <libpq-fe.h>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

class ReconnectedLocksTest : public EngineTest {
protected:
    void prepare() override
    {
        if (!onTestServer())
            GTEST_SKIP() << "connections to a server";
        db->catalogue().create(ledgerDef());
        Table rows(*db, "gla");
        first = rows.insert(line("1000", 1));
        second = rows.insert(line("1000", 2));
        tableNo = db->catalogue().info("gla")->tableNo;
    }

    std::string companyLockFile() const { return (folder / Database::LockFileName).string(); }

    std::string peerRecord(const std::string& command, std::int64_t id)
    {
        return peer.ask(command + " " + companyLockFile() + " " + std::to_string(tableNo) + " " + std::to_string(id));
    }

    std::string stored(std::int64_t id)
    {
        const auto values =
            serverColumn(folder, "SELECT reference FROM gla WHERE __id = " + std::to_string(id));
        return values.empty() ? "<gone>" : values.front();
    }

    std::int64_t first = 0;
    std::int64_t second = 0;
    std::int64_t tableNo = 0;
    LockPeer peer;
};

TEST_F(ReconnectedLocksTest, GivingBackARecordLostMeanwhileKeepsTheTableFromAWriterWhileAnotherRecordIsHeld)
{
    RecordLock kept = db->lockRecord("gla", first);
    RecordLock taken = db->lockRecord("gla", second);
    endServerSession(db->connection());
    ASSERT_EQ(peerRecord("record", second), "ok");
    ASSERT_TRUE(owner.makeLostConnectionsAgain());
    ASSERT_EQ(db->recordHold("gla", first), RecordHold::HeldAgain);
    ASSERT_EQ(db->recordHold("gla", second), RecordHold::Lost);
    EXPECT_NO_THROW(taken.release());
    ASSERT_EQ(peerRecord("unrecord", second), "ok");

    const std::string table = companyLockFile() + " " + std::to_string(tableNo);
    EXPECT_EQ(peer.ask("write " + table), "error 10244") << "another workstation may write the record still held";
    EXPECT_EQ(peerRecord("record", first), "error 10241");
    kept.release();
    EXPECT_EQ(peer.ask("write " + table), "ok") << "the last record given back keeps the table";
    EXPECT_EQ(peer.ask("unwrite " + table), "ok");
}

// A table opened alone by another workstation (as the year end does), or a company being created or
// deleted, takes every record under it: the record in edit is not saved, and what was typed stays.
TEST_F(ReconnectedLocksTest, ARecordUnderATableOrCompanyUseTakenMeanwhileIsLostAndNotSaved)
{
    Database::create(dataRoot);
    const std::string rootLockFile = (dataRoot / Database::LockFileName).string();
    struct Case {
        const char* taken;
        std::string take;
        std::string giveBack;
    };
    const std::string table = companyLockFile() + " " + std::to_string(tableNo);
    const Case cases[] = {
        {"the table", "use " + table + " exclusive", "unuse " + table + " exclusive"},
        {"the company", "company " + rootLockFile + " 1 exclusive", "uncompany " + rootLockFile + " 1 exclusive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken);
        serverColumn(folder, "UPDATE gla SET reference = '' WHERE __id = " + std::to_string(first));
        // The company in use, as a session that linked it holds it.
        const HeldLock company = LockManager::instance().lockCompanyUse(dataRoot / Database::LockFileName, 1,
                                                                        owner.id(), LockMode::Shared);
        Dataset ledger(*db);
        ledger.setTableName("gla");
        ledger.open();
        ledger.edit();
        ledger["Reference"].setAsText("mine");
        endServerSession(*owner.connection(dataRoot));
        endServerSession(db->connection());
        ASSERT_EQ(peer.ask(c.take), "ok");
        ASSERT_TRUE(owner.makeLostConnectionsAgain());

        expectError(ErrorCode::RecordLockLost, [&] { ledger.post(); });
        EXPECT_EQ(ledger.state(), DatasetState::Edit);
        EXPECT_EQ(ledger["Reference"].asText(), "mine");
        EXPECT_EQ(stored(ledger.bookmark()), "");
        EXPECT_EQ(db->recordHold("gla", ledger.bookmark()), RecordHold::Lost);
        EXPECT_NO_THROW(ledger.cancel());
        EXPECT_NO_THROW(ledger.close());
        EXPECT_NO_THROW(LockManager::instance().release(company));
        ASSERT_EQ(peer.ask(c.giveBack), "ok");
    }
}

} // namespace
