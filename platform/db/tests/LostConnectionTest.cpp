// A workstation whose connection to the data server was ended while it held a record in edit: made
// again, the connection takes the record's lock again, and a save never writes over what another
// workstation (a second process) did with the record in between. Server only.
#include "EngineFixture.h"
#include "LockPeer.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/RecordLock.h"

#include <libpq-fe.h>

#include <functional>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

class LostConnectionTest : public EngineTest {
protected:
    void prepare() override
    {
        if (!onTestServer())
            GTEST_SKIP() << "connections to a server";
        db->catalogue().create(ledgerDef());
        Table rows(*db, "gla");
        id = rows.insert(line("1000"));
        tableNo = db->catalogue().info("gla")->tableNo;
    }

    // What the second workstation says to a lock of the record.
    std::string peerRecord(const std::string& command)
    {
        return peer.ask(command + " " + (folder / Database::LockFileName).string() + " " + std::to_string(tableNo)
                        + " " + std::to_string(id));
    }

    // The server ends this workstation's connection, as an administrator or a restart does.
    void endConnection()
    {
        const int backend = PQbackendPID(db->connection().serverHandle());
        ASSERT_EQ(serverColumn(folder, "SELECT pg_terminate_backend(" + std::to_string(backend) + ", 10000)"),
                  std::vector<std::string>{"t"});
        ASSERT_TRUE(db->connectionLost());
    }

    std::string stored(const char* column)
    {
        const auto values = serverColumn(folder, std::string("SELECT ") + column + " FROM gla WHERE __id = "
                                                     + std::to_string(id));
        return values.empty() ? "<gone>" : values.front();
    }

    std::int64_t id = 0;
    std::int64_t tableNo = 0;
    LockPeer peer;
};

TEST_F(LostConnectionTest, ASaveAfterTheConnectionWasEndedWritesOnlyWhenNoOtherWorkstationTookTheRecordMeanwhile)
{
    struct Case {
        const char* meanwhile;
        std::function<void()> otherWorkstation;
        bool saved;
        const char* reference; // as stored afterwards
    };
    const Case cases[] = {
        {"nothing", [] {}, true, "mine"},
        {"another workstation holds the record", [this] { ASSERT_EQ(peerRecord("record"), "ok"); }, false, ""},
        {"another workstation saved the record and let it go",
         [this] {
             ASSERT_EQ(peerRecord("record"), "ok");
             serverColumn(folder, "UPDATE gla SET reference = 'theirs' WHERE __id = " + std::to_string(id));
             ASSERT_EQ(peerRecord("unrecord"), "ok");
         },
         false, "theirs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        serverColumn(folder, "UPDATE gla SET reference = '' WHERE __id = " + std::to_string(id));
        Dataset ledger(*db);
        ledger.setTableName("gla");
        ledger.open();
        ledger.edit();
        ledger["Reference"].setAsText("mine");
        endConnection();
        c.otherWorkstation();
        if (c.saved) {
            EXPECT_NO_THROW(ledger.post());
        } else {
            const auto error = expectError(ErrorCode::RecordLockLost, [&] { ledger.post(); });
            EXPECT_NE(std::string(error.what()).find("another workstation"), std::string::npos) << error.what();
            // What the user typed stays, for the user to decide.
            EXPECT_EQ(ledger.state(), DatasetState::Edit);
            EXPECT_EQ(ledger["Reference"].asText(), "mine");
            EXPECT_NO_THROW(ledger.cancel());
        }
        EXPECT_EQ(stored("reference"), c.reference);
        EXPECT_FALSE(db->connectionLost());
        peerRecord("unrecord");
    }
}

TEST_F(LostConnectionTest, MadeAgainTheConnectionTakesItsRecordLocksAgainOrSaysWhichWereTakenMeanwhile)
{
    RecordLock held = db->lockRecord("gla", id);
    endConnection();
    ASSERT_TRUE(owner.makeLostConnectionsAgain());
    EXPECT_EQ(db->recordHold("gla", id), RecordHold::HeldAgain);
    EXPECT_EQ(peerRecord("record"), "error 10241") << "the other workstation was not told the record is in use";

    endConnection();
    ASSERT_EQ(peerRecord("record"), "ok");
    ASSERT_TRUE(owner.makeLostConnectionsAgain());
    EXPECT_EQ(db->recordHold("gla", id), RecordHold::Lost);
    EXPECT_FALSE(db->holdsRecordLock("gla", id));
    EXPECT_NO_THROW(held.release()) << "a lost lock is given back without a word";
    EXPECT_EQ(db->recordHold("gla", id), RecordHold::None);
    ASSERT_EQ(peerRecord("unrecord"), "ok");
    EXPECT_NO_THROW(held = db->lockRecord("gla", id));
    EXPECT_EQ(db->recordHold("gla", id), RecordHold::Held);
}

TEST_F(LostConnectionTest, AConnectionWithAnOpenTransactionOrTablesOfItsSessionStaysLost)
{
    struct Case {
        const char* holding;
        std::function<void(Database&)> hold;
    };
    const Case cases[] = {
        {"an open transaction", [](Database& d) { d.startTransaction(); }},
        {"a query's result", [](Database& d) {
             Dataset query(d);
             query.setSql("SELECT Account FROM gla");
             query.open();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holding);
        Owner other;
        Database mine(other, folder);
        mine.open();
        c.hold(mine);
        const int backend = PQbackendPID(mine.connection().serverHandle());
        serverColumn(folder, "SELECT pg_terminate_backend(" + std::to_string(backend) + ", 10000)");
        EXPECT_FALSE(other.makeLostConnectionsAgain());
        EXPECT_TRUE(mine.connectionLost());
    }
}

} // namespace
