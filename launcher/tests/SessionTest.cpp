// Session rows: each launcher holds one for its run; a crashed launcher frees its row.
#include "LauncherFixture.h"
#include "PeerProcess.h"

#include "app/SessionReservation.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"

namespace tamdesk::launcher::test {
namespace {

// Fixture that reserves session rows inside the test process, each under its own db::Owner. The
// databases and reservations are kept until the fixture ends, so the rows stay held.
class SessionTest : public LauncherFixture {
protected:
    // sessions is declared after databases, so each reservation is destroyed before the database
    // it was made on.
    int reserveIn(db::Owner& owner)
    {
        databases.push_back(std::make_unique<db::Database>(owner, dataRoot));
        databases.back()->open();
        sessions.push_back(std::make_unique<SessionReservation>(*databases.back()));
        return sessions.back()->sessionId();
    }
    // Keeps only the first `count` session rows.
    void keepSessionRows(int count)
    {
        // Moves past the first count rows and removes the rest; with count 1, only the first row
        // remains.
        editTable("session.DB", [&](db::Dataset& rows) {
            rows.first();
            rows.moveBy(count);
            while (!rows.eof())
                rows.remove();
        });
    }

    std::vector<std::unique_ptr<db::Database>> databases;
    std::vector<std::unique_ptr<SessionReservation>> sessions;
};

// A peer process holds row 1, so an in-process reservation gets 2. Once the peer is killed, its
// row is free again and the next reservation gets 1, not 3.
TEST_F(SessionTest, TwoLaunchersTakeTwoRowsAndAKilledOneFreesItsRow)
{
    makeDataRoot();
    tamdesk::test::PeerProcess first(
        QString::fromStdString((std::filesystem::path(LAUNCHER_TEST_HELPER_DIR) / "launcher_session_holder").string()),
        {QString::fromStdString(dataRoot.string())});
    ASSERT_EQ(first.readLine(), "session 1");

    db::Owner second;
    EXPECT_EQ(reserveIn(second), 2);

    first.kill();
    db::Owner third;
    EXPECT_EQ(reserveIn(third), 1);
}

TEST_F(SessionTest, WhenEveryRowIsHeldTheLauncherSaysSoAndEnds)
{
    makeDataRoot();
    // With a single row left, the first reservation takes it and any further one throws
    // NoFreeSession. A launcher started after that reports it and ends without a login.
    keepSessionRows(1);
    db::Owner running;
    EXPECT_EQ(reserveIn(running), 1);
    db::Owner another;
    EXPECT_THROW(reserveIn(another), NoFreeSession);

    auto form = startLauncher();
    EXPECT_TRUE(form->ended());
    EXPECT_FALSE(form->loggedIn());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("No session is free")) << messages()[0].toStdString();
}

} // namespace
} // namespace tamdesk::launcher::test
