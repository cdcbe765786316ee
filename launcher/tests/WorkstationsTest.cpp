// Several machines on one data server: launchers of different home folders, each connected over
// TCP to the test server (TAMDESK_TEST_PG_TCP), log in to the same company. Skipped without a test
// server. The launcher's data root is always named "data", and so is its schema: these tests run
// one at a time, never touch a "data" they did not make (they skip), and drop theirs at the end.
#include "LauncherFixture.h"
#include "ServerProbe.h"

#include "app/SessionReservation.h"
#include "companydb/CompanyUseLock.h"
#include "companydb/Paths.h"
#include "core/Error.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "kit/LockQuestion.h"
#include "settings/Settings.h"

#include <QProcess>

#include <chrono>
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
class Workstation {
public:
    Workstation(const std::filesystem::path& home, const char* table)
    {
        settings::Store own(home / "config" / "tamdesk" / "tamdesk.ini");
        own.write(settings::keys::datadrive, QString::fromStdString((home / "drive").string()));
        own.write(settings::keys::dataserver, tcpServer());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QString::fromStdString((std::filesystem::path(LAUNCHER_TEST_HELPER_DIR) / "launcher_workstation").string()),
                       {QString::fromStdString(moduleFolder.string()), "secret", table});
    }
    ~Workstation() { kill(); }

    std::string readLine()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                return "no answer";
        return process_.readLine().trimmed().toStdString();
    }
    // As a machine that loses its power: no goodbye to the server.
    void kill()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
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

} // namespace
} // namespace tamdesk::launcher::test
