// A workstation on a network that fails silently, through a proxy that stops passing anything on:
// every call to the server ends within a few seconds as a lost connection, and making the
// connection again never keeps the caller waiting, while the network stays cut or once it heals.
// Server only.
#include "EngineFixture.h"

#include "CutProxy.h"

#include "db/Dataset.h"
#include "db/RecordLock.h"
#include "db/Transaction.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace tamdesk::db;
using namespace tamdesk::db::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A call on a cut network: the silence before the server is asked, the question, and some slack.
constexpr auto CallBound = 6s;
// Longer than any bound: a call still waiting then waited for the network itself.
constexpr auto NetworkHealsAfter = 15s;

std::chrono::milliseconds since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

class CutNetworkTest : public EngineTest {
protected:
    void prepare() override
    {
        if (!onTestServer())
            GTEST_SKIP() << "a network to a server";
        db->catalogue().create(ledgerDef());
        id = Table(*db, "gla").insert(line("1000"));
        proxy = std::make_unique<tamdesk::test::CutProxy>(testServer());
        // The same company (schema), reached through the proxy by a workstation of its own.
        const auto root = dir.path() / "through" / dataRoot.filename();
        useServer(root, proxy->connection());
        workstation = std::make_unique<Database>(workstationOwner, companyFolder(root, 1));
        workstation->open();
    }

    void TearDown() override
    {
        if (proxy)
            proxy->heal();
    }

    std::int64_t id = 0;
    std::unique_ptr<tamdesk::test::CutProxy> proxy;
    Owner workstationOwner;
    std::unique_ptr<Database> workstation;
};

TEST_F(CutNetworkTest, EveryCallEndsWithinTheBoundAsALostConnection)
{
    struct Case {
        const char* action;
        std::function<std::function<void()>()> prepared; // what is done before the cut, then the call
    };
    std::unique_ptr<Dataset> ledger;
    std::unique_ptr<Transaction> transaction;
    const Case cases[] = {
        {"read a table",
         [&] {
             ledger = std::make_unique<Dataset>(*workstation);
             ledger->setTableName("gla");
             return [&] { ledger->open(); };
         }},
        {"take a record's lock", [&] { return [&] { RecordLock held = workstation->lockRecord("gla", id); }; }},
        {"save a record in edit",
         [&] {
             ledger = std::make_unique<Dataset>(*workstation);
             ledger->setTableName("gla");
             ledger->open();
             ledger->edit();
             ledger->field("Reference").setAsText("mine");
             return [&] { ledger->post(); };
         }},
        {"write inside a transaction",
         [&] {
             transaction = std::make_unique<Transaction>(*workstation);
             return [&] { Table(*workstation, "gla").insert(line("2000")); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const auto call = c.prepared();
        proxy->cut(NetworkHealsAfter);
        const auto start = Clock::now();
        expectError(ErrorCode::ConnectionLost, call);
        EXPECT_LT(since(start), CallBound) << "the call waited for the network";
        proxy->heal();
        transaction.reset();
        ledger.reset();
        ASSERT_TRUE(workstationOwner.makeLostConnectionsAgain());
    }
}

// The window's watch makes a lost connection again a step at a time: no step waits, the
// connection stays lost while the network is cut, and is made, with the record lock it held, soon
// after the network heals.
TEST_F(CutNetworkTest, MakingTheConnectionAgainNeverWaitsForTheNetwork)
{
    RecordLock held = workstation->lockRecord("gla", id);
    proxy->cut(NetworkHealsAfter);
    expectError(ErrorCode::ConnectionLost, [&] { Table(*workstation, "gla").insert(line("2000")); });
    ASSERT_TRUE(workstation->connectionLost());

    auto longestStep = 0ms;
    bool made = false;
    const auto step = [&] {
        const auto start = Clock::now();
        made = workstationOwner.makeLostConnectionsAgain({}, ConnectWait::NoWait);
        longestStep = std::max(longestStep, since(start));
        std::this_thread::sleep_for(50ms);
    };
    for (const auto cut = Clock::now(); since(cut) < 4s;) {
        step();
        ASSERT_FALSE(made) << "made again while the network is cut";
    }
    proxy->heal();
    for (const auto healed = Clock::now(); !made && since(healed) < 8s;)
        step();
    EXPECT_LT(longestStep, 200ms) << "a step waited for the network";
    EXPECT_TRUE(made) << "not made again within seconds of the network's return";
    EXPECT_FALSE(workstationOwner.connecting());
    EXPECT_EQ(workstation->recordHold("gla", id), RecordHold::HeldAgain);
}

} // namespace
