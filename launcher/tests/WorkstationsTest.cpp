// Several machines on one data server: launchers of different home folders, each connected over
// TCP to the test server (TAMDESK_TEST_PG_TCP), log in to the same company. Skipped without a test
// server. The launcher's data root is always named "data", and so is its schema: these tests run
// one at a time, never touch a "data" they did not make (they skip), and drop theirs at the end.
#include "LauncherFixture.h"
#include "PeerProcess.h"
#include "ServerOutage.h"
#include "ServerProbe.h"

#include "app/SessionReservation.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "companydb/CompanyUseLock.h"
#include "companydb/DataRootStorage.h"
#include "companydb/Paths.h"
#include "core/Error.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Storage.h"
#include "kit/LockQuestion.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QMenu>
#include <QProcessEnvironment>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include <libpq-fe.h>

namespace tamdesk::launcher::test {
namespace {

namespace server = companydb::test;

const char* tcpServer()
{
    return std::getenv("TAMDESK_TEST_PG_TCP");
}

// Whether `check` comes true within a few seconds: the server frees a dead workstation's session
// as soon as it sees the connection close, but not within the same instant.
bool within(const std::function<bool()>& check)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!check()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

template <typename Action>
bool succeeds(Action action)
{
    try {
        action();
        return true;
    } catch (const db::EDBEngineError&) {
        return false;
    }
}

// Another machine: a launcher process of its own home, whose settings name its own data drive and
// the data server over TCP.
class Workstation : public tamdesk::test::PeerProcess {
public:
    Workstation(const std::filesystem::path& home, const char* table)
        : PeerProcess(QString::fromStdString((std::filesystem::path(LAUNCHER_TEST_HELPER_DIR) / "launcher_workstation").string()),
                      {QString::fromStdString(moduleFolder.string()), "secret", table}, environmentOf(home))
    {
    }

private:
    // Writes the settings of its home and points the environment of its process there.
    static QProcessEnvironment environmentOf(const std::filesystem::path& home)
    {
        settings::Store own(home / "config" / "tamdesk" / "tamdesk.ini");
        own.write(settings::keys::datadrive, QString::fromStdString((home / "drive").string()));
        own.write(settings::keys::dataserver, tcpServer());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
        return environment;
    }
};

class Workstations : public LauncherFixture {
protected:
    void SetUp() override
    {
        if (!tcpServer() || server::testServer().empty())
            GTEST_SKIP() << "no test server (TAMDESK_TEST_PG, TAMDESK_TEST_PG_TCP)";
        if (!server::schemasOf("data").empty())
            GTEST_SKIP() << "the test server holds an installation of its own";
        made = true;
        settings::write(settings::keys::dataserver, tcpServer());
        makeDataRoot({"--server", tcpServer(), "--company", "1", "--name", "Demo", "--first-user", "ADMIN",
                      "--first-user-name", "Administrator"});
    }
    void TearDown() override
    {
        own.reset();
        other.reset();
        if (made)
            for (const auto& schema : server::schemasOf("data"))
                server::serverColumn("DROP SCHEMA \"" + schema + "\" CASCADE");
    }
    // A session row as a third launcher would take it.
    int freeSession() const
    {
        db::Owner launcher;
        db::Database root(launcher, dataRoot);
        root.open();
        return SessionReservation(root).sessionId();
    }
    // Whether a launcher could take the session row `id` now.
    bool sessionFree(int id) const
    {
        db::Owner launcher;
        db::Database root(launcher, dataRoot);
        root.open();
        try {
            return SessionReservation(root, id).sessionId() == id;
        } catch (const NoFreeSession&) {
            return false;
        }
    }
    // The server sessions holding the use lock of company 1 of the data root, as the server lists
    // its advisory locks: the company's number second, the data root's registry number negated first;
    // those of this database alone, since other tests' databases number their locks alike.
    static std::vector<std::string> companyUsers()
    {
        return server::serverColumn(
            "SELECT l.pid::text FROM pg_locks l JOIN public.tamdesk_lock_registry r ON r.schema_name = 'data' "
            "AND r.table_no = 0 WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 AND l.objid = 1 "
            "AND l.classid::bigint = 4294967296 - r.number "
            "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) ORDER BY 1");
    }
    // Ends a server session as an administrator or a restart would, and waits until it has gone.
    static void endSession(const std::string& pid)
    {
        ASSERT_EQ(server::serverColumn("SELECT pg_terminate_backend(" + pid + ", 10000)"), std::vector<std::string>{"t"});
    }
    // Another machine holding the company's control record in edit, then a launcher of this process,
    // both logged in to company 1; `theirs` is the server session that holds the other's company use.
    void startBoth()
    {
        other = std::make_unique<Workstation>(home.path(), "ctrl.DB");
        ASSERT_EQ(other->readLine(), "session 1");
        ASSERT_EQ(other->readLine(), "editing");
        const std::vector<std::string> users = companyUsers();
        ASSERT_EQ(users.size(), 1u);
        theirs = users[0];
        own = startLauncher();
        ASSERT_TRUE(own->loggedIn());
    }
    bool companyCanBeDeleted() const
    {
        db::Owner deleter;
        db::Database root(deleter, dataRoot);
        root.open();
        return succeeds([&] { companydb::ExclusiveCompanyUse(root, 1, [](const db::EDBEngineError&) {}); });
    }

    bool made = false;
    tamdesk::test::TempDir home;
    std::unique_ptr<Workstation> other;
    std::string theirs;
    std::unique_ptr<TLogoAppForm> own;
};

TEST_F(Workstations, ARecordInEditOnOneIsLockedForTheOtherAndAKilledLauncherFreesItsSessionAndLocks)
{
    tamdesk::test::TempDir home;
    Workstation first(home.path(), "ctrl.DB");
    ASSERT_EQ(first.readLine(), "session 1");
    ASSERT_EQ(first.readLine(), "editing");

    auto second = startLauncher();
    ASSERT_TRUE(second->loggedIn());
    EXPECT_EQ(second->link().Link_session, 2);
    db::Owner module;
    db::Database company(module, companydb::companyFolder(second->link().Link_data_dir, 1));
    company.open();
    db::Dataset control(company);
    control.setTableName("ctrl.DB");
    control.open();
    responder.thenButton(l10n::MsgButton::Abort);
    EXPECT_FALSE(kit::RunWithLockQuestion([&] { control.edit(); }));
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "Record locked by another user.");
    EXPECT_FALSE(companyCanBeDeleted()) << "the company is linked on both machines";
    EXPECT_EQ(freeSession(), 3);

    first.kill();
    EXPECT_TRUE(within([&] { return succeeds([&] { control.edit(); }); })) << "the killed machine kept its record lock";
    control.cancel();
    EXPECT_TRUE(within([&] { return sessionFree(1); })) << "the killed machine kept its session";
    control.close();
    company.close();
    second.reset();
    EXPECT_TRUE(within([&] { return companyCanBeDeleted(); })) << "the killed machine kept its company use";
}

// The session row and the company use lock live on the launcher's own connection to the data root:
// when the server ends it, the launcher takes them again, noticed by its watch within seconds or at
// its next use of the server, before a third launcher is given its session.
TEST_F(Workstations, ALauncherWhoseConnectionTheServerEndedTakesItsSessionAndCompanyAgain)
{
    ASSERT_NO_FATAL_FAILURE(startBoth());
    TLogoAppForm* second = own.get();
    ASSERT_EQ(second->link().Link_session, 2);
    const auto ownSession = [&] {
        std::vector<std::string> mine;
        for (const std::string& pid : companyUsers())
            if (pid != theirs)
                mine.push_back(pid);
        return mine;
    };
    ASSERT_EQ(ownSession().size(), 1u);

    struct Case {
        const char* how;
        bool atUse;
    };
    for (const Case c : {Case{"noticed by the watch", false}, Case{"noticed when an option starts", true}}) {
        SCOPED_TRACE(c.how);
        const std::string ended = ownSession().at(0);
        endSession(ended);
        EXPECT_TRUE(ownSession().empty()) << "the server kept the ended session's company use";
        if (c.atUse) {
            const int calls = probe("rn43").calls;
            second->ExecuteOptionByName("rn43");
            EXPECT_EQ(probe("rn43").calls, calls + 1);
        } else {
            EXPECT_TRUE(within([&] {
                QApplication::processEvents();
                return !ownSession().empty();
            })) << "the launcher did not take its company again";
        }
        const std::vector<std::string> mine = ownSession();
        ASSERT_EQ(mine.size(), 1u) << "the company is not shown in use by the launcher";
        EXPECT_NE(mine[0], ended);
        EXPECT_EQ(freeSession(), 3) << "a third launcher was given a session in use";
        EXPECT_EQ(second->link().Link_session, 2);
        EXPECT_EQ(second->link().Link_company, "1");
        EXPECT_FALSE(second->ended());
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
    }
}

// A restart ends every launcher's connection, and the lock of its session row with it. A launcher
// started as the server comes back, before the running ones looked again, is given a row that none
// of them held; the running one takes its own again without a word.
TEST_F(Workstations, ALauncherStartedAtTheServersReturnIsNeverGivenTheSessionOfARunningOne)
{
    ASSERT_NO_FATAL_FAILURE(startBoth());
    TLogoAppForm* second = own.get();
    ASSERT_EQ(second->link().Link_session, 2);
    server::ServerOutage restart;
    restart.end();

    // No event is processed in between.
    db::Owner starting;
    db::Database root(starting, dataRoot);
    root.open();
    const SessionReservation third(root);
    EXPECT_EQ(third.sessionId(), 3) << "a new launcher was given the session of a running one";

    EXPECT_TRUE(within([&] {
        QApplication::processEvents();
        return companyUsers().size() == 1;
    })) << "the running launcher did not take its company again";
    EXPECT_EQ(second->link().Link_session, 2);
    EXPECT_FALSE(second->ended());
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
}

// On a server the launcher's messages speak of the server, not of folders: a data root missing
// there, and a company that cannot be opened there.
TEST_F(Workstations, TheLaunchersMessagesOnAServerSpeakOfTheServer)
{
    server::serverColumn("DROP SCHEMA \"data1\" CASCADE");
    auto launcher = startLauncher();
    ASSERT_TRUE(launcher->loggedIn());
    EXPECT_TRUE(launcher->link().Link_company.empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].toStdString(),
              "Company 1 cannot be opened on the data server, so no company is linked. Choose another company in "
              "Options > Company.");
    launcher.reset();

    server::serverColumn("DROP SCHEMA \"data\" CASCADE");
    launcher = startLauncher();
    EXPECT_TRUE(launcher->ended());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].toStdString(),
              QString("The data server holds no data for %1. An installation makes it there with: tamdesk-dataroot "
                      "create %1 --server followed by the server's connection string")
                  .arg(QString::fromStdString(dataRoot.string()))
                  .toStdString());
}

// A killed launcher's row stays marked in use, as a running one's does while it takes its row again:
// it goes to a new launcher once no other row is free, and only after that launcher waited the time
// a running one has to take its row again.
TEST_F(Workstations, ARowLeftByAKilledLauncherGoesToANewOneWhenNoOtherIsFree)
{
    companydb::useDataRootStorage(dataRoot, tcpServer());
    editTable("session.DB", [](db::Dataset& rows) {
        rows.first();
        rows.next();
        while (!rows.eof())
            rows.remove();
    });
    {
        Workstation killed(home.path(), "ctrl.DB");
        ASSERT_EQ(killed.readLine(), "session 1");
        ASSERT_EQ(killed.readLine(), "editing");
        killed.kill();
    }
    ASSERT_TRUE(within([] { return companyUsers().empty(); })) << "the server kept the killed launcher's session";
    db::Owner starting;
    db::Database root(starting, dataRoot);
    root.open();
    const auto start = std::chrono::steady_clock::now();
    const SessionReservation next(root);
    EXPECT_EQ(next.sessionId(), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, SessionReservation::takeAgainWithin);
}

// The server lists each connection under the program, the user and the workstation that made it,
// so that an administrator tells the office's connections apart. The launcher's company connection,
// ended alone, is made again, noticed by the watch or when another company is chosen, and Options >
// Company goes on without a word.
TEST_F(Workstations, EveryConnectionNamesItsMakerAndOneOfTheCompanyEndedAloneIsMadeAgain)
{
    ASSERT_NO_FATAL_FAILURE(startBoth());
    TLogoAppForm* second = own.get();
    std::string root;
    for (const std::string& pid : companyUsers())
        if (pid != theirs)
            root = pid;
    ASSERT_FALSE(root.empty());

    const auto namedAs = [](const std::string& name) {
        return server::serverColumn("SELECT pid::text FROM pg_stat_activity WHERE application_name = '" + name
                                    + "' ORDER BY 1");
    };
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string mine = db::serverConnectionName();
    EXPECT_EQ(mine, db::connectionName(program_invocation_short_name, "ADMIN", host));
    const std::vector<std::string> otherNamed = namedAs(db::connectionName("launcher_workstation", "ADMIN", host));
    // Its data root's (named once the user logged in), its company's and its module's.
    EXPECT_EQ(otherNamed.size(), 3u);
    EXPECT_TRUE(std::ranges::count(otherNamed, theirs) == 1) << "the other workstation's data root is not named";
    EXPECT_TRUE(std::ranges::count(namedAs(mine), root) == 1) << "the launcher's data root is not named";

    QMenu* companies = second->findChild<QMenu*>("Changecompanies1");
    for (const bool atUse : {false, true}) {
        SCOPED_TRACE(atUse ? "noticed when a company is chosen" : "noticed by the watch");
        std::vector<std::string> ended;
        for (const std::string& pid : namedAs(mine))
            if (pid != root)
                ended.push_back(pid);
        ASSERT_FALSE(ended.empty()) << "the launcher has no connection to its company";
        for (const std::string& pid : ended)
            endSession(pid);
        const auto madeAgain = [&] {
            for (const std::string& pid : namedAs(mine))
                if (pid != root && std::ranges::count(ended, pid) == 0)
                    return true;
            return false;
        };
        if (atUse) {
            for (int tries = 0; tries < 2; ++tries)
                companies->actions()[0]->trigger();
        } else {
            EXPECT_TRUE(within([&] {
                QApplication::processEvents();
                return madeAgain();
            })) << "the launcher did not make its company's connection again";
        }
        EXPECT_TRUE(madeAgain());
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
        EXPECT_EQ(second->link().Link_company, "1");
        EXPECT_EQ(namedAs(mine).size(), ended.size() + 1) << "connections of the launcher were left behind";
    }
}

// When another launcher took the session, or another user the company, while the launcher had no
// connection, it tells the user, in the language in force, and lets them go: the session ends the
// run, the company ends the link.
TEST_F(Workstations, ALauncherWhoseSessionOrCompanyWasTakenMeanwhileSaysSoAndLetsItGo)
{
    struct Case {
        const char* taken;
        int language;
        const char* message;
        bool runEnds;
    };
    const Case cases[] = {
        {"the session", l10n::English,
         "The connection to the data server was lost, and another workstation took this session meanwhile. The "
         "program will end.",
         true},
        {"the session", l10n::French,
         "La connexion au serveur de données a été perdue et un autre poste a pris cette session entre-temps. Le "
         "programme va se terminer.",
         true},
        {"the company", l10n::English,
         "The connection to the data server was lost, and company 1 cannot be linked again: another user is "
         "creating or deleting it. No company is linked; choose one in Options > Company.",
         false},
        {"the company", l10n::French,
         "La connexion au serveur de données a été perdue et la compagnie 1 ne peut pas être liée de nouveau : un "
         "autre utilisateur la crée ou la supprime. Aucune compagnie n'est liée; choisissez-en une dans Options > "
         "Compagnie.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.taken) + (c.language == l10n::English ? ", English" : ", French"));
        auto launcher = startLauncher();
        ASSERT_TRUE(launcher->loggedIn());
        if (c.language == l10n::French)
            launcher->French1Click();
        else
            launcher->English1Click();
        const int session = launcher->link().Link_session;
        const std::vector<std::string> own = companyUsers();
        ASSERT_EQ(own.size(), 1u);
        endSession(own[0]);

        // Taken before the launcher looks again: no event is processed in between. A new launcher
        // takes such a row only once it stayed free past the time its own launcher had to take it
        // again; here it is taken by its number at once.
        db::Owner taker;
        db::Database root(taker, dataRoot);
        root.open();
        std::unique_ptr<SessionReservation> third;
        std::unique_ptr<companydb::ExclusiveCompanyUse> deletion;
        if (c.runEnds) {
            third = std::make_unique<SessionReservation>(root, session);
        } else {
            deletion = std::make_unique<companydb::ExclusiveCompanyUse>(root, 1, [](const db::EDBEngineError&) {});
        }
        const std::size_t shown = messages().size();
        const int calls = probe("rn43").calls;
        launcher->ExecuteOptionByName("rn43");
        ASSERT_GT(messages().size(), shown);
        EXPECT_EQ(messages()[shown].toStdString(), c.message);
        EXPECT_EQ(probe("rn43").calls, calls) << "a module started without its company";
        EXPECT_EQ(launcher->ended(), c.runEnds);
        EXPECT_TRUE(launcher->link().Link_company.empty());
        third.reset();
        deletion.reset();
        EXPECT_TRUE(companyUsers().empty()) << "the launcher holds a company it says it let go";
        if (!c.runEnds) {
            EXPECT_EQ(launcher->link().Link_session, session);
            EXPECT_NE(freeSession(), session) << "the launcher did not take its session again";
        }
        launcher.reset();
    }
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

// Ends a server session and refuses every new connection to the test database while it lives, as a
// server shutting down does: through a connection of its own, made before.
class NewConnectionsRefused {
public:
    explicit NewConnectionsRefused(const std::string& ended) : kept_(PQconnectdb(server::testServer().c_str()))
    {
        run("SELECT pg_terminate_backend(" + ended + ", 10000)");
        run("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT 0', current_database()); END $$");
    }
    ~NewConnectionsRefused()
    {
        run("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT -1', current_database()); END $$");
        PQfinish(kept_);
    }
    NewConnectionsRefused(const NewConnectionsRefused&) = delete;
    NewConnectionsRefused& operator=(const NewConnectionsRefused&) = delete;

private:
    void run(const std::string& sql)
    {
        PGresult* result = PQexec(kept_, sql.c_str());
        EXPECT_TRUE(PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK)
            << PQerrorMessage(kept_);
        PQclear(result);
    }
    PGconn* kept_;
};

// A launcher that cannot connect again after the server ended its connection says so in one sentence
// of the user's language when it is used, with what the server said under "Details", and starts
// nothing.
TEST_F(Workstations, ALauncherThatCannotConnectAgainSaysSoInOneSentenceOfTheUsersLanguage)
{
    struct Case {
        int language;
        const char* sentence;
        const char* details;
    };
    const Case cases[] = {
        {l10n::English,
         "The connection to the data server was lost and cannot be made again for now. Try again in a moment.",
         "Details:"},
        {l10n::French,
         "La connexion au serveur de données a été perdue et ne peut pas être rétablie pour l'instant. Réessayez "
         "dans un moment.",
         "Détails :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        auto launcher = startLauncher();
        ASSERT_TRUE(launcher->loggedIn());
        if (c.language == l10n::French)
            launcher->French1Click();
        else
            launcher->English1Click();
        const std::vector<std::string> users = companyUsers();
        ASSERT_EQ(users.size(), 1u);
        const std::size_t shown = messages().size();
        const int calls = probe("rn43").calls;
        {
            const NewConnectionsRefused refused(users[0]);
            launcher->ExecuteOptionByName("rn43");
        }
        ASSERT_EQ(messages().size(), shown + 1);
        const QStringList parts = messages().back().split("\n\n");
        ASSERT_EQ(parts.size(), 2) << messages().back().toStdString();
        EXPECT_EQ(parts[0].toStdString(), c.sentence);
        EXPECT_TRUE(parts[1].startsWith(QString::fromUtf8(c.details) + "\n")) << parts[1].toStdString();
        EXPECT_TRUE(parts[1].contains("too many connections")) << "the server's own words: " << parts[1].toStdString();
        EXPECT_EQ(probe("rn43").calls, calls);
        EXPECT_FALSE(launcher->ended());
        launcher.reset();
    }
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

} // namespace
} // namespace tamdesk::launcher::test
