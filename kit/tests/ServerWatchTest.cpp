// A module's watch over its server connections on a network that fails silently (a proxy that stops
// passing anything on): the window goes on answering while the connection is made again, and lines
// typed into the module's work tables are its own again within about two seconds of the network's
// return. Server only.
#include "kit/ServerWatch.h"

#include "core/Error.h"
#include "db/Database.h"
#include "db/Owner.h"
#include "db/Storage.h"
#include "db/Table.h"

#include "CutProxy.h"
#include "GuiApp.h"
#include "TempDir.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace tamdesk;

namespace {

const char* testServer()
{
    const char* storage = std::getenv("TAMDESK_TEST_STORAGE");
    return storage && std::string(storage) == "server" ? std::getenv("TAMDESK_TEST_PG") : nullptr;
}

// Runs the window's event loop for `ms`, or until `done`; returns the longest time the window did
// not answer (between two ticks of a 20 ms timer).
qint64 runWindow(qint64 ms, const std::function<bool()>& done = [] { return false; })
{
    QElapsedTimer running, sinceTick;
    running.start();
    sinceTick.start();
    qint64 longest = 0;
    QTimer ticks;
    QEventLoop loop;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
        if (running.elapsed() >= ms || done())
            loop.quit();
    });
    ticks.start(20);
    loop.exec();
    return longest;
}

TEST(ServerWatch, OnACutNetworkTheWindowAnswersAndTheWorkTablesAreTakenBackSoonAfterTheReturn)
{
    if (!testServer())
        GTEST_SKIP() << "a network to a server";
    kit::test::guiApp();
    tamdesk::test::TempDir dir;
    tamdesk::test::CutProxy proxy(testServer());
    char unique[24];
    std::snprintf(unique, sizeof unique, "watch_%012llx",
                  static_cast<unsigned long long>(std::mt19937_64(std::random_device{}())() & 0xffffffffffffull));
    const auto root = dir.path() / unique;
    db::useServer(root, proxy.connection());
    const auto folder = root.parent_path() / (root.filename().string() + "1");
    db::Database::create(folder);
    db::Owner owner;
    db::Database company(owner, folder);
    company.open();
    db::TableDef lines;
    lines.name = "typed";
    lines.fields = {{"Line", db::FieldType::Integer, 0, true}};
    lines.primaryKey = {"Line"};
    lines.isPrivate = true;
    company.catalogue().create(lines);
    db::Table(company, "typed").insert({1});
    kit::ServerWatch watch(owner);

    proxy.cut(std::chrono::seconds(60));
    EXPECT_THROW(db::Table(company, "typed").first(), db::EDBEngineError);
    ASSERT_TRUE(company.connectionLost());
    // Long enough for the looks to be spaced out, were they not kept close for the work tables.
    EXPECT_LT(runWindow(9000), 500) << "the window waited for the network";
    ASSERT_TRUE(company.connectionLost());

    proxy.heal();
    QElapsedTimer back;
    back.start();
    EXPECT_LT(runWindow(10'000, [&] { return !company.connectionLost(); }), 500);
    EXPECT_FALSE(company.connectionLost());
    EXPECT_LT(back.elapsed(), 2500) << "the work tables were free to others for that long after the return";
    EXPECT_TRUE(db::Table(company, "typed").first().has_value()) << "the typed line went with the session";
}

} // namespace
