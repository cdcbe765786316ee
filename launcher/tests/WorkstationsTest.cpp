// Several machines on one data server: launchers of different home folders, each connected over
// TCP to the test server (TAMDESK_TEST_PG_TCP), log in to the same company. Skipped without a test
// server. The launcher's data root is always named "data", and so is its schema: these tests run
// one at a time, never touch a "data" they did not make (they skip), and drop theirs at the end.
#include "LauncherFixture.h"
#include "PeerProcess.h"
#include "ServerProbe.h"

#include "app/SessionReservation.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "companydb/CompanyUseLock.h"
#include "companydb/Paths.h"
#include "core/Error.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "kit/LockQuestion.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <thread>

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
    // The server sessions holding the use lock of company 1 of the data root, as the server lists
    // its advisory locks: the company's number second, the data root's registry number negated first.
    static std::vector<std::string> companyUsers()
    {
        return server::serverColumn(
            "SELECT l.pid::text FROM pg_locks l JOIN public.tamdesk_lock_registry r ON r.schema_name = 'data' "
            "AND r.table_no = 0 WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 AND l.objid = 1 "
            "AND l.classid::bigint = 4294967296 - r.number ORDER BY 1");
    }
    // Ends a server session as an administrator or a restart would, and waits until it has gone.
    static void endSession(const std::string& pid)
    {
        ASSERT_EQ(server::serverColumn("SELECT pg_terminate_backend(" + pid + ", 10000)"), std::vector<std::string>{"t"});
    }
    bool companyCanBeDeleted() const
    {
        db::Owner deleter;
        db::Database root(deleter, dataRoot);
        root.open();
        return succeeds([&] { companydb::ExclusiveCompanyUse(root, 1, [](const db::EDBEngineError&) {}); });
    }

    bool made = false;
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
    EXPECT_TRUE(within([&] { return freeSession() == 1; })) << "the killed machine kept its session";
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
    tamdesk::test::TempDir home;
    Workstation first(home.path(), "ctrl.DB");
    ASSERT_EQ(first.readLine(), "session 1");
    ASSERT_EQ(first.readLine(), "editing");
    const std::vector<std::string> others = companyUsers();
    ASSERT_EQ(others.size(), 1u);
    auto second = startLauncher();
    ASSERT_TRUE(second->loggedIn());
    ASSERT_EQ(second->link().Link_session, 2);
    const auto ownSession = [&] {
        std::vector<std::string> own;
        for (const std::string& pid : companyUsers())
            if (pid != others[0])
                own.push_back(pid);
        return own;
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
        const std::vector<std::string> own = ownSession();
        ASSERT_EQ(own.size(), 1u) << "the company is not shown in use by the launcher";
        EXPECT_NE(own[0], ended);
        EXPECT_EQ(freeSession(), 3) << "a third launcher was given a session in use";
        EXPECT_EQ(second->link().Link_session, 2);
        EXPECT_EQ(second->link().Link_company, "1");
        EXPECT_FALSE(second->ended());
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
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

        // Taken before the launcher looks again: no event is processed in between.
        db::Owner taker;
        db::Database root(taker, dataRoot);
        root.open();
        std::unique_ptr<SessionReservation> third;
        std::unique_ptr<companydb::ExclusiveCompanyUse> deletion;
        if (c.runEnds) {
            third = std::make_unique<SessionReservation>(root);
            ASSERT_EQ(third->sessionId(), session);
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

} // namespace
} // namespace tamdesk::launcher::test
