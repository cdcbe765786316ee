// A test's own database on the test server: its connection string, a template made once for every
// test that asks for it, a copy holding what the template holds, and the copy gone when the test
// ends. The server parts are skipped without a test server.
#include "ServerDatabase.h"
#include "ServerProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace tamdesk::companydb::test {
namespace {

TEST(ServerDatabaseName, ReplacesOrAddsTheDatabaseOfAConnectionString)
{
    struct Case {
        const char* server;
        const char* expected;
    };
    const Case cases[] = {
        {"host=/tmp/pg port=5432 dbname=tamdesk user=tamdesk", "host=/tmp/pg port=5432 dbname=mine user=tamdesk"},
        {"dbname=tamdesk host=/tmp/pg", "dbname=mine host=/tmp/pg"},
        {"host=/tmp/pg dbname = tamdesk", "host=/tmp/pg dbname=mine"},
        {"host=/tmp/pg user=tamdesk", "host=/tmp/pg user=tamdesk dbname=mine"},
        // A setting whose name ends the same way is not the database.
        {"host=/tmp/pg mydbname=x", "host=/tmp/pg mydbname=x dbname=mine"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withDatabase(c.server, "mine"), c.expected) << c.server;
}

bool databaseExists(const std::string& name)
{
    return !serverColumn("SELECT 1 FROM pg_database WHERE datname = $1", {name}).empty();
}

TEST(ServerDatabase, ACopyHoldsWhatItsTemplateWasMadeWithAndIsDroppedAtItsEnd)
{
    const std::string home = testServer();
    if (home.empty())
        GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
    const std::string made = ServerDatabase(home).name() + "_template";
    int makings = 0;
    const auto make = [&](const std::string& server) {
        ++makings;
        serverColumnOn(server, "CREATE TABLE kept (value text)");
        serverColumnOn(server, "INSERT INTO kept VALUES ('from the template')");
        return true;
    };
    makeTemplateOnce(home, made, make);
    makeTemplateOnce(home, made, make);
    EXPECT_EQ(makings, 1);

    std::string copyName;
    {
        ServerDatabase copy(home);
        copy.makeCopyOf(made);
        copyName = copy.name();
        EXPECT_EQ(serverColumnOn(copy.server(), "SELECT value FROM kept"),
                  std::vector<std::string>{"from the template"});
        serverColumnOn(copy.server(), "INSERT INTO kept VALUES ('the copy''s own')");
    }
    EXPECT_FALSE(databaseExists(copyName));
    EXPECT_EQ(serverColumnOn(withDatabase(home, made), "SELECT count(*) FROM kept"), std::vector<std::string>{"1"});
    serverColumn("DROP DATABASE \"" + made + "\" WITH (FORCE)");
}

TEST(ServerDatabase, AMakingThatFailsLeavesNoTemplate)
{
    const std::string home = testServer();
    if (home.empty())
        GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
    const std::string made = ServerDatabase(home).name() + "_template";
    makeTemplateOnce(home, made, [](const std::string&) { return false; });
    EXPECT_FALSE(databaseExists(made));
}

} // namespace
} // namespace tamdesk::companydb::test
