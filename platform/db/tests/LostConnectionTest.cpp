// A workstation whose connection to the data server was ended while it held a record in edit: made
// again, the connection takes the record's lock again, and a save never writes over what another
// workstation (a second process) did with the record in between. Server only.
#include "EngineFixture.h"
#include "LockPeer.h"

#include "db/CheckingSnapshot.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/RecordLock.h"

#include <libpq-fe.h>

#include <algorithm>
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
        // At the server's return another workstation clicked first: its Edit took the record before
        // this one's lock was taken again. Once it lets the record go, the save takes the lock again
        // and writes when the record is as this workstation read it.
        {"another workstation took the record at the return, then let it go unchanged",
         [this] {
             ASSERT_EQ(peerRecord("record"), "ok");
             ASSERT_TRUE(owner.makeLostConnectionsAgain());
             ASSERT_EQ(db->recordHold("gla", id), RecordHold::Lost);
             ASSERT_EQ(peerRecord("unrecord"), "ok");
         },
         true, "mine"},
        {"another workstation took the record at the return, saved it and let it go",
         [this] {
             ASSERT_EQ(peerRecord("record"), "ok");
             ASSERT_TRUE(owner.makeLostConnectionsAgain());
             serverColumn(folder, "UPDATE gla SET reference = 'theirs' WHERE __id = " + std::to_string(id));
             ASSERT_EQ(peerRecord("unrecord"), "ok");
         },
         false, "theirs"},
        {"another workstation took the record at the return and holds it still",
         [this] {
             ASSERT_EQ(peerRecord("record"), "ok");
             ASSERT_TRUE(owner.makeLostConnectionsAgain());
         },
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        serverColumn(folder, "UPDATE gla SET reference = '' WHERE __id = " + std::to_string(id));
        Dataset ledger(*db);
        ledger.setTableName("gla");
        ledger.open();
        ledger.edit();
        ledger["Reference"].setAsText("mine");
        endServerSession(db->connection());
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

// Another workstation deleted the company while this one's connection was lost: a save, an Edit and
// a posting's check say the company is gone, not that the server is away, and the record in edit
// stays as typed.
TEST_F(LostConnectionTest, InACompanyDeletedWhileTheConnectionWasLostEverySaveSaysTheCompanyIsGone)
{
    Dataset ledger(*db);
    ledger.setTableName("gla");
    ledger.open();
    ledger.edit();
    ledger["Reference"].setAsText("mine");
    Dataset browsed(*db);
    browsed.setTableName("gla");
    browsed.open();
    endServerSession(db->connection());
    std::string schema = folder.filename().string();
    std::transform(schema.begin(), schema.end(), schema.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    serverColumn(dataRoot, "DROP SCHEMA \"" + schema + "\" CASCADE");

    const std::pair<const char*, std::function<void()>> saves[] = {
        {"save a record in edit", [&] { ledger.post(); }},
        {"put a record into edit", [&] { browsed.edit(); }},
        {"check a posting", [&] { CheckingSnapshot check(*db); }},
    };
    for (const auto& [save, action] : saves) {
        SCOPED_TRACE(save);
        const auto error = expectError(ErrorCode::DatabaseNotFound, action);
        EXPECT_NE(std::string(error.what()).find("another workstation deleted it"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ledger.state(), DatasetState::Edit);
    EXPECT_EQ(ledger["Reference"].asText(), "mine");
}

TEST_F(LostConnectionTest, MadeAgainTheConnectionTakesItsRecordLocksAgainOrSaysWhichWereTakenMeanwhile)
{
    RecordLock held = db->lockRecord("gla", id);
    endServerSession(db->connection());
    ASSERT_TRUE(owner.makeLostConnectionsAgain());
    EXPECT_EQ(db->recordHold("gla", id), RecordHold::HeldAgain);
    EXPECT_EQ(peerRecord("record"), "error 10241") << "the other workstation was not told the record is in use";

    endServerSession(db->connection());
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

// A module that ran a query and typed lines into a work table is made again like any other: the
// query's result, which went with the session, is read again at its next use, and the typed lines
// are still there. Only an open transaction, which ended with the session, keeps it lost.
TEST_F(LostConnectionTest, MadeAgainTheConnectionReadsItsQueriesAgainAndKeepsTheLinesOfItsWorkTables)
{
    Owner other;
    Database mine(other, folder);
    mine.open();
    TableDef work = ledgerDef("worklines");
    work.isPrivate = true;
    mine.catalogue().create(work);
    Table typed(mine, "worklines");
    typed.insert(line("2000"));
    typed.insert(line("3000", 2));
    Dataset query(mine);
    query.setSql("SELECT Account FROM gla ORDER BY Account");
    query.open();
    Dataset checked(mine); // opened and closed again, as a save's check does
    checked.setSql("SELECT count(*) AS n FROM gla");
    checked.open();
    checked.close();
    endServerSession(mine.connection());
    ASSERT_TRUE(other.makeLostConnectionsAgain());
    EXPECT_FALSE(mine.connectionLost());

    Table(*db, "gla").insert(line("1500")); // another workstation's line, read with the query again
    query.last();
    EXPECT_EQ(query["Account"].asText(), "1500");
    EXPECT_EQ(query.recordCount(), 2);
    checked.open();
    EXPECT_EQ(checked["n"].asInteger(), 2);
    Dataset lines(mine);
    lines.setTableName("worklines");
    lines.open();
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines["Account"].asText(), "2000");
    lines.last();
    EXPECT_EQ(lines["Account"].asText(), "3000");
    lines.close();
    EXPECT_TRUE(serverColumn(folder, "SELECT count(*) FROM gla WHERE account = '2000'") == std::vector<std::string>{"0"})
        << "the work table's lines stay the owner's";

    // Made again on a session that holds a transaction: its work is gone, the connection stays lost.
    mine.startTransaction();
    endServerSession(mine.connection());
    EXPECT_FALSE(other.makeLostConnectionsAgain());
    EXPECT_TRUE(mine.connectionLost());
}

// A read that meets a session the server ended a moment before, which nothing had noticed yet, is
// read again once on a new session rather than failing.
TEST_F(LostConnectionTest, AReadThatMeetsASessionEndedAMomentBeforeIsReadAgainOnANewOne)
{
    Table(*db, "gla").insert(line("2000"));
    for (const char* shown : {"table", "query"}) {
        SCOPED_TRACE(shown);
        Dataset rows(*db);
        if (std::string(shown) == "table")
            rows.setTableName("gla");
        else
            rows.setSql("SELECT Account FROM gla ORDER BY Account");
        rows.open();
        const int backend = PQbackendPID(serverHandleOf(db->connection()));
        ASSERT_EQ(serverColumn(folder, "SELECT pg_terminate_backend(" + std::to_string(backend) + ", 10000)"),
                  std::vector<std::string>{"t"});
        EXPECT_NO_THROW(rows.last());
        EXPECT_EQ(rows["Account"].asText(), "2000");
        EXPECT_FALSE(db->connectionLost());
    }
}

// A query shown in a grid when its connection was made again: a row clicked (a move to a position)
// reads the query again rather than its table, which went with the session, and a bookmark kept
// from before names no row rather than another one.
TEST_F(LostConnectionTest, AQueryReadAgainOnANewSessionServesNoOtherRowForAPositionOrAnOldBookmark)
{
    Table(*db, "gla").insert(line("2000"));
    Table(*db, "gla").insert(line("3000"));
    Dataset query(*db);
    query.setSql("SELECT Account FROM gla ORDER BY Account");
    query.open();
    query.next();
    const Bookmark kept = query.bookmark(); // 2000
    endServerSession(db->connection());
    ASSERT_TRUE(owner.makeLostConnectionsAgain());
    Table(*db, "gla").insert(line("0500")); // another workstation's line: 0500 1000 2000 3000

    EXPECT_NO_THROW(query.moveToPosition(3));
    EXPECT_EQ(query["Account"].asText(), "3000");
    expectError(ErrorCode::RecordChanged, [&] { query.gotoBookmark(kept); });
    query.first();
    EXPECT_EQ(query["Account"].asText(), "0500");
}

// A grid over the lines typed into a work table, refreshed while the connection is lost (a save
// refused while the server is away): it goes on showing the lines it read, not an empty grid, and
// reads them again once the connection is made again.
TEST_F(LostConnectionTest, AGridRefreshedWhileTheConnectionIsLostGoesOnShowingTheLinesItRead)
{
    Owner other;
    Database mine(other, folder);
    mine.open();
    TableDef work = ledgerDef("worklines");
    work.isPrivate = true;
    mine.catalogue().create(work);
    Table typed(mine, "worklines");
    typed.insert(line("2000"));
    typed.insert(line("3000", 2));
    Dataset lines(mine);
    lines.setTableName("worklines");
    lines.open();
    DatasetModel grid(lines);
    const auto shown = [&] {
        std::vector<std::string> accounts;
        for (int row = 0; row < grid.rowCount(); ++row)
            accounts.push_back(grid.data(grid.index(row, 0)).toString().toStdString());
        return accounts;
    };
    ASSERT_EQ(shown(), (std::vector<std::string>{"2000", "3000"}));
    endServerSession(mine.connection());
    grid.refresh();
    EXPECT_EQ(shown(), (std::vector<std::string>{"2000", "3000"}));

    ASSERT_TRUE(other.makeLostConnectionsAgain());
    typed.insert(line("4000", 3));
    grid.refresh();
    EXPECT_EQ(shown(), (std::vector<std::string>{"2000", "3000", "4000"}));
}

// A work schema whose connection went without dropping it (its program died, or closed while the
// connection was lost) is marked by the next connection that makes one, and dropped by one a day
// after; a connection made again meanwhile takes its own back and clears the mark.
TEST_F(LostConnectionTest, AWorkSchemaLeftBehindGoesADayAfterItWasFoundFreeUnlessItsConnectionTookItBack)
{
    TableDef work = ledgerDef("worklines");
    work.isPrivate = true;
    const auto workSchemaOf = [](Database& d) {
        PGresult* result = PQexec(serverHandleOf(d.connection()), "SELECT (current_schemas(false))[1]");
        const std::string name = PQgetvalue(result, 0, 0);
        PQclear(result);
        return name;
    };
    const auto markOf = [&](const std::string& schema) {
        return serverColumn(folder, "SELECT coalesce(obj_description(oid, 'pg_namespace'), 'none') FROM "
                                    "pg_namespace WHERE nspname = '" + schema + "'");
    };
    const auto makeOne = [&] {
        Owner sweeping;
        Database d(sweeping, folder);
        d.open();
        d.catalogue().create(work);
    };
    Owner leaving, returning;
    auto left = std::make_unique<Database>(leaving, folder);
    left->open();
    left->catalogue().create(work);
    Database back(returning, folder);
    back.open();
    back.catalogue().create(work);
    const std::string orphan = workSchemaOf(*left), kept = workSchemaOf(back);
    ASSERT_TRUE(orphan.starts_with("__work_") && kept.starts_with("__work_")) << orphan << " " << kept;
    endServerSession(left->connection());
    endServerSession(back.connection());
    left.reset();

    makeOne();
    ASSERT_EQ(markOf(orphan).size(), 1u) << "left in place";
    EXPECT_NE(markOf(orphan).front(), "none") << "marked";
    EXPECT_NE(markOf(kept).front(), "none") << "marked";
    ASSERT_TRUE(returning.makeLostConnectionsAgain());
    EXPECT_EQ(markOf(kept), std::vector<std::string>{"none"}) << "taken back";

    serverColumn(folder, "DO $a$ BEGIN EXECUTE format('COMMENT ON SCHEMA %I IS %L', '" + orphan
                             + "', (extract(epoch FROM now())::bigint - 86401)::text); END $a$");
    makeOne();
    EXPECT_TRUE(markOf(orphan).empty()) << "dropped a day after it was found free";
    EXPECT_EQ(markOf(kept), std::vector<std::string>{"none"});
    Dataset lines(back);
    lines.setTableName("worklines");
    EXPECT_NO_THROW(lines.open()) << "the work table still there";
}

} // namespace
