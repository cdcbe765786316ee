// What the server storage does differently from SQLite files, checked against SQLite itself: the
// order of case-insensitive keys, identities never reused, exact Money at the limits, and a lost
// connection. These tests need the server that TAMDESK_TEST_PG names; without one they skip.
#include "EngineFixture.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/RecordLock.h"
#include "db/ServerAction.h"
#include "db/Storage.h"
#include "db/Transaction.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"

#include <libpq-fe.h>

#include <limits>

#include <unistd.h>

using namespace tamdesk::db;
using namespace tamdesk::db::test;

namespace {

// A database on the server and one of SQLite files, each with one owner's Database open.
class ServerStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testServer())
            GTEST_SKIP() << "TAMDESK_TEST_PG names no server";
        root = dir / ("srv" + std::to_string(::getpid()) + "_" + std::to_string(++made) + "z");
        useServer(root, testServer());
        serverFolder = companyFolder(root, 1);
        Database::create(serverFolder);
        Database::create(localFolder);
        server = std::make_unique<Database>(owner, serverFolder);
        local = std::make_unique<Database>(owner, localFolder);
        server->open();
        local->open();
    }

    static inline int made = 0;
    tamdesk::test::TempDir dir;
    std::filesystem::path root, serverFolder, localFolder = dir / "local1";
    Owner owner;
    std::unique_ptr<Database> server, local;
};

// The names in the order of the index, as the engine's dataset scans them.
std::vector<std::string> scan(Database& db, const std::string& index)
{
    Dataset names(db);
    names.setTableName("names");
    names.setIndexName(index);
    names.open();
    std::vector<std::string> seen;
    for (names.first(); !names.eof(); names.next())
        seen.push_back(names["Name"].isNull() ? "<blank>" : names["Name"].asText());
    return seen;
}

} // namespace

TEST_F(ServerStorageTest, CaseInsensitiveKeysSortAsOnSqlite)
{
    TableDef def;
    def.name = "names";
    def.fields = {{"Name", FieldType::String, 20, false}};
    def.indexes = {{"byName", {"Name"}, true}, {"byNameDesc", {"Name"}, true, true}, {"exact", {"Name"}}};
    // Accents, sharp s, dotted and dotless i, combining marks against precomposed letters, Greek
    // final sigma, a ligature, blanks.
    const std::vector<Value> names = {"école", "ÉCOLE", "Ecole", "ecole", "e\u0301cole", "Straße", "STRASSE", "strasse",
                                      "ẞ", "ss", "İstanbul", "istanbul", "ıstanbul", "ISTANBUL", "ΣΟΦΟΣ", "σοφος",
                                      "σοφος", "ﬁn", "FIN", "fin", "Zèbre", "zebre", Value(), "", "a", "B", "b"};
    for (Database* db : {server.get(), local.get()}) {
        db->catalogue().create(def);
        Table table(*db, "names");
        for (const auto& name : names)
            table.insert({name});
    }
    for (const char* index : {"byName", "byNameDesc", "exact"})
        EXPECT_EQ(scan(*server, index), scan(*local, index)) << index;

    // A seek by a key in another case finds the same row on both.
    for (Database* db : {server.get(), local.get()}) {
        Dataset seek(*db);
        seek.setTableName("names");
        seek.setIndexName("byName");
        seek.open();
        ASSERT_TRUE(seek.findKey({"STRASSE"}));
        EXPECT_EQ(seek["Name"].asText(), "Straße");
        EXPECT_TRUE(seek.locate("Name", {"ΣΟΦΟΣ"}, LocateOptions{true, false}));
    }
}

TEST_F(ServerStorageTest, IdentitiesAreNeverReusedAfterADelete)
{
    server->catalogue().create(ledgerDef());
    Table rows(*server, "gla");
    const auto first = rows.insert(line("1000", 1));
    const auto second = rows.insert(line("1000", 2));
    {
        const auto lock = server->lockRecord("gla", second);
        rows.remove(second);
    }
    const auto third = rows.insert(line("1000", 3));
    EXPECT_GT(third, second);
    EXPECT_GT(second, first);
    // Another module instance, with a connection of its own, goes on from there too.
    Owner other;
    Database theirs(other, serverFolder);
    theirs.open();
    {
        const auto lock = theirs.lockRecord("gla", third);
        Table(theirs, "gla").remove(third);
    }
    EXPECT_GT(Table(theirs, "gla").insert(line("1000", 4)), third);
}

TEST_F(ServerStorageTest, MoneyIsExactAtItsLimits)
{
    server->catalogue().create(ledgerDef());
    Table rows(*server, "gla");
    const std::int64_t limits[] = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                                   1, -1, 9'007'199'254'740'993}; // the last is past a double's exact integers
    int seq = 0;
    for (const auto raw : limits) {
        auto values = line("1000", ++seq);
        values[5] = Money::fromRaw(raw);
        const auto id = rows.insert(values);
        EXPECT_EQ(rows.readById(id)->values[5].toMoney().raw(), raw);
        EXPECT_EQ(serverColumn(serverFolder, "SELECT amount FROM gla WHERE __id = " + std::to_string(id)),
                  std::vector<std::string>{std::to_string(raw)});
    }
}

TEST(ConnectionName, IsTheProgramTheUserAndTheWorkstationInPrintableAsciiWithinWhatTheServerKeeps)
{
    struct Case {
        const char* program;
        const char* user;
        const char* workstation;
        const char* name;
    };
    const Case cases[] = {
        {"tamdesk", "ANN", "books-2", "tamdesk ANN@books-2"},
        {"tamdesk", "", "books-2", "tamdesk @books-2"}, // before a user logged in
        {"tamdesk-dataroot", "", "", "tamdesk-dataroot"},
        {"tamdesk", "ANN\n\x7f", "poste-\xc3\xa9t\xc3\xa9", "tamdesk ANN??@poste-??t??"},
        // The program and the user are cut to leave the workstation room; the whole to 63 bytes.
        {"a-program-with-a-long-name", "A-USER-CODE-THAT-IS-LONG", "books-2",
         "a-program-with-a A-USER-CODE-THAT@books-2"},
        {"tamdesk", "ANN", "a-workstation-named-beyond-what-the-server-keeps-of-a-connection-name",
         "tamdesk ANN@a-workstation-named-beyond-what-the-server-keeps-of"},
    };
    for (const Case& c : cases) {
        const std::string name = connectionName(c.program, c.user, c.workstation);
        EXPECT_EQ(name, c.name);
        EXPECT_LE(name.size(), 63u) << name;
    }
}

// The server lists the connections under their names, read by another connection (an
// administrator's), those open when the user logs in as much as those made afterwards.
TEST_F(ServerStorageTest, ConnectionsAreListedUnderTheProgramTheUserAndTheWorkstation)
{
    const auto listedAs = [&](Database& database) {
        return serverColumn(serverFolder, "SELECT application_name FROM pg_stat_activity WHERE pid = "
                                              + std::to_string(PQbackendPID(serverHandleOf(database.connection()))));
    };
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(listedAs(*server), std::vector<std::string>{connectionName(program_invocation_short_name, "", host)});
    nameServerConnectionsFor("ANN");
    const std::string named = connectionName(program_invocation_short_name, "ANN", host);
    EXPECT_EQ(listedAs(*server), std::vector<std::string>{named}) << "an open connection";
    Owner later;
    Database made(later, serverFolder);
    made.open();
    EXPECT_EQ(listedAs(made), std::vector<std::string>{named}) << "a connection made after";
    nameServerConnectionsFor("");
}

// Whatever the engine was doing when it found the connection lost, the user reads one sentence in
// the current language that says what became of the action and what to do: a save (the action
// when none is named) keeps what was typed, a line added was not added. What the client library
// said, never in the sentence, follows under "Details"; nothing of the table or of the lock
// statement that met it. The transaction open then never goes on on a new session.
TEST_F(ServerStorageTest, ALostConnectionIsOneSentenceInTheUsersLanguageAndIsNeverOpenedAgainInsideItsTransaction)
{
    server->catalogue().create(ledgerDef());
    Table rows(*server, "gla");
    const auto id = rows.insert(line("1000"));
    rows.insert(line("1000", 2));
    Dataset ledger(*server);
    ledger.setTableName("gla");
    ledger.open();
    auto held = server->lockRecord("gla", id);
    Transaction open(*server);
    rows.insert(line("1000", 3));
    PGconn* engine = serverHandleOf(server->connection());
    ASSERT_NE(engine, nullptr);
    const int backend = PQbackendPID(engine);
    serverColumn(serverFolder, "SELECT pg_terminate_backend(" + std::to_string(backend) + ", 10000)");

    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"a read", [&] { (void)rows.readById(id); }},
        {"a write, which names its table otherwise", [&] { rows.insert(line("1000", 4)); }},
        {"a record lock inside a write transaction", [&] { (void)server->lockRecord("gla", id + 1); }},
        {"a dataset's edit", [&] { ledger.last(); ledger.edit(); }},
    };
    const std::pair<int, std::string> languages[] = {
        {tamdesk::l10n::English, "The connection to the data server was lost. What you typed is kept: save again "
                                 "once the server is back."},
        {tamdesk::l10n::French,
         "La connexion au serveur de données a été perdue. Ce que vous avez saisi est conservé : enregistrez de "
         "nouveau quand le serveur sera revenu."}};
    // The sentence, and the heading of what follows it when anything does.
    const auto told = [](const EDBEngineError& e) {
        const std::string text = e.what();
        const auto end = text.find("\n\n");
        return std::pair{text.substr(0, end), end == std::string::npos ? "" : text.substr(end + 2, text.find('\n', end + 2) - end - 2)};
    };
    const std::pair<int, std::string> headings[] = {{tamdesk::l10n::English, "Details:"},
                                                    {tamdesk::l10n::French, "Détails :"}};
    for (const auto& [language, sentence] : languages) {
        tamdesk::l10n::LanguageManager::instance().setCurrent(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const auto [said, heading] = told(expectError(ErrorCode::ConnectionLost, c.call));
            EXPECT_EQ(said, sentence);
            if (!heading.empty()) {
                EXPECT_EQ(heading, headings[language == tamdesk::l10n::French].second);
            }
        }
    }
    tamdesk::l10n::LanguageManager::instance().setCurrent(tamdesk::l10n::English);
    {
        const ServerActionScope adding(ServerAction::AddLine);
        const ServerActionScope inside(ServerAction::Save); // a step of the action: the action is told
        EXPECT_EQ(told(expectError(ErrorCode::ConnectionLost, cases[0].call)).first,
                  "The connection to the data server was lost: the line was not added. The lines typed before are "
                  "kept: add the line again once the server is back.");
    }
    EXPECT_EQ(told(expectError(ErrorCode::ConnectionLost, cases[0].call)).first, languages[0].second)
        << "the action's scope ended with it";
    // The transaction ends with the connection: still in it, every call above failed.
    tamdesk::l10n::LanguageManager::instance().setCurrent(tamdesk::l10n::French);
    EXPECT_EQ(told(expectError(ErrorCode::ConnectionLost, [&] { open.commit(); })).first, languages[1].second);
    tamdesk::l10n::LanguageManager::instance().setCurrent(tamdesk::l10n::English);
    // The locks went with the connection: giving one back is no failure.
    EXPECT_NO_THROW(held.release());
    // Nothing ran on another session while the transaction was open; once it ended, the next read
    // stands on a new one.
    EXPECT_EQ(PQstatus(engine), CONNECTION_BAD);
    EXPECT_NE(serverHandleOf(server->connection()), engine);
    EXPECT_TRUE(rows.readById(id));
}

TEST_F(ServerStorageTest, AConnectionStringWithAPasswordOrAKeyPassphraseIsRefused)
{
    for (const char* connection : {"host=localhost password=secret", "host=localhost sslpassword=secret",
                                   "host=localhost options='-c password=secret'",
                                   "host=localhost dbname=postgresql://tamdesk:secret@localhost/tamdesk"}) {
        const auto error = expectError(ErrorCode::InvalidRequest, [&] { useServer(dir / "pw", connection); });
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(serverOf(dir / "pw1"));
    EXPECT_TRUE(serverOf(serverFolder));
}

TEST_F(ServerStorageTest, ConnectionsKeepAliveUnlessTheStringSaysOtherwise)
{
    const auto option = [](PGconn* conn, const std::string& keyword) {
        std::string value;
        PQconninfoOption* options = PQconninfo(conn);
        for (auto* o = options; o && o->keyword; ++o)
            if (keyword == o->keyword && o->val)
                value = o->val;
        PQconninfoFree(options);
        return value;
    };
    PGconn* conn = serverHandleOf(server->connection());
    EXPECT_EQ(option(conn, "keepalives"), "1");
    EXPECT_EQ(option(conn, "keepalives_idle"), "3");
    EXPECT_EQ(option(conn, "keepalives_interval"), "1");
    EXPECT_EQ(option(conn, "keepalives_count"), "3");
    EXPECT_EQ(option(conn, "tcp_user_timeout"), "6000");
    EXPECT_EQ(option(conn, "connect_timeout"), "3");

    const char* tcp = std::getenv("TAMDESK_TEST_PG_TCP");
    if (!tcp)
        return;
    const auto tcpRoot = dir / ("tcp" + std::to_string(::getpid()) + "z");
    useServer(tcpRoot, std::string(tcp) + " keepalives_idle=7");
    Database::create(companyFolder(tcpRoot, 1));
    Database overTcp(owner, companyFolder(tcpRoot, 1));
    overTcp.open();
    EXPECT_EQ(option(serverHandleOf(overTcp.connection()), "keepalives_idle"), "7");
    EXPECT_EQ(option(serverHandleOf(overTcp.connection()), "keepalives_count"), "3");
}

TEST_F(ServerStorageTest, SchemasAreRenamedAndDroppedAsFoldersAre)
{
    server->catalogue().create(ledgerDef());
    server->close();
    const auto moved = companyFolder(root, 2);
    renameDatabase(serverFolder, moved);
    EXPECT_FALSE(databaseExists(serverFolder));
    ASSERT_TRUE(databaseExists(moved));
    Database renamed(owner, moved);
    renamed.open();
    EXPECT_TRUE(renamed.catalogue().exists("gla"));
    renamed.close();
    dropDatabase(moved);
    EXPECT_FALSE(databaseExists(moved));
    Owner fresh;
    Database gone(fresh, moved);
    expectError(ErrorCode::DatabaseNotFound, [&] { gone.open(); });
}

TEST_F(ServerStorageTest, AFailedStatementEndsItsTransactionUnlessALevelInsideItIsRolledBack)
{
    server->catalogue().create(ledgerDef());
    Table rows(*server, "gla");
    rows.insert(line("1000"));
    {
        // The server keeps nothing of a transaction in which a statement failed.
        Transaction outer(*server);
        rows.insert(line("2000"));
        expectError(ErrorCode::KeyViolation, [&] { rows.insert(line("1000")); });
        expectError(ErrorCode::StorageFailure, [&] { outer.commit(); });
    }
    EXPECT_FALSE(rows.readByKey({"2000", 1, 1}));
    {
        // A level rolled back inside it takes the failure along.
        Transaction outer(*server);
        rows.insert(line("3000"));
        {
            Transaction inner(*server);
            expectError(ErrorCode::KeyViolation, [&] { rows.insert(line("1000")); });
        }
        outer.commit();
    }
    EXPECT_TRUE(rows.readByKey({"3000", 1, 1}));
}
