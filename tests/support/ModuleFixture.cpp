#include "ModuleFixture.h"

#include "companydb/DataRootStorage.h"
#include "companydb/PasswordHash.h"
#include "companydb/Paths.h"
#include "GuiApp.h"
#include "Typing.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/ServerFolder.h"
#include "settings/Settings.h"
#include "ui/WindowShownHook.h"

#include "BooksCheck.h"
#include "DataRoot.h"
#include "ServerDatabase.h"
#include "ServerProbe.h"
#include "TableRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

namespace tamdesk::test {

namespace {

// The strings that name the test server: over the socket, and over TCP for the tests that need it.
constexpr const char* serverVariables[] = {"TAMDESK_TEST_PG", "TAMDESK_TEST_PG_TCP"};

struct OpenDatabase {
    explicit OpenDatabase(const std::filesystem::path& folder) : database(owner, folder) { database.open(); }
    db::Owner owner;
    db::Database database;
};

// The companies a test may make: those of the numbers a test uses, 1 to 9.
constexpr int MaximumCompanyChecked = 9;

// The databases the fixture's reads and writes keep open on the server, until the test ends.
std::map<std::filesystem::path, std::unique_ptr<OpenDatabase>>& keptOpen()
{
    static std::map<std::filesystem::path, std::unique_ptr<OpenDatabase>> databases;
    return databases;
}

} // namespace

ModuleFixture::ModuleFixture() = default;

ModuleFixture::~ModuleFixture()
{
    checkBooks();
    keptOpen().clear();
    for (const auto& [variable, server] : namedServers_)
        ::setenv(variable.c_str(), server.c_str(), 1);
}

void ModuleFixture::breaksBooksOnPurpose(const std::string& reason)
{
    ASSERT_FALSE(reason.empty()) << "a test that leaves its books wrong says why";
    booksBrokenOnPurpose_ = reason;
}

// Run as the test ends, once the test's own members (module windows, peers holding tables) are
// gone, so no subclass can leave it out; a test that failed, was skipped or made no data root is
// not looked at.
void ModuleFixture::checkBooks()
{
    if (!booksBrokenOnPurpose_.empty() || IsSkipped() || HasFailure())
        return;
    try {
        for (int company = 1; company <= MaximumCompanyChecked; ++company) {
            const std::filesystem::path folder = companyFolder(company);
            if (!booksExist(folder))
                continue;
            useDatabase(folder, [&](db::Database& database) {
                for (const std::string& fault : booksFaults(database))
                    ADD_FAILURE() << "books check, company " << company << ": " << fault;
            });
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "books check: " << error.what();
    }
}

// On the server through the probe's connection, kept for the whole test: Database::exists makes a
// session of its own for each company asked about, nine of them as every test ends.
bool ModuleFixture::booksExist(const std::filesystem::path& folder) const
{
    if (!serverDatabase_)
        return db::Database::exists(folder);
    const auto server = db::serverFolder(folder);
    return server
        && !companydb::test::serverColumnOn(serverDatabase_->server(), "SELECT 1 FROM pg_namespace WHERE nspname = $1",
                                            {server->schema})
                .empty();
}

bool ModuleFixture::onServer()
{
    const char* storage = std::getenv("TAMDESK_TEST_STORAGE");
    return storage && std::string(storage) == "server";
}

void ModuleFixture::SetUp()
{
    companydb::lowerPasswordHashCostForTests();
    kit::test::guiApp();
    settings::Store::instance().write("tamdesk", "datadrive", QString::fromStdString(dataDrive().string()));
    if (onServer())
        keepDataRootOnServer();
    link.Link_company = "1";
    link.Link_company_name = "Test company";
    link.Link_user = "Administrator";
    link.Link_reserved8 = "ADMIN";
    link.Link_data_dir = dataRoot().string();
    link.Link_program_dir = kit::ModuleLoader::programFolder().string();
    link.Link_language = 10;
    link.Link_session = 1;
}

void ModuleFixture::keepDataRootOnServer()
{
    const std::string server = companydb::test::testServer();
    if (server.empty())
        GTEST_SKIP() << "no test server (TAMDESK_TEST_PG)";
    serverDatabase_ = std::make_unique<companydb::test::ServerDatabase>(server);
    nameTestServer(serverDatabase_->name());
    // The modules of this process and the programs it starts find the server as a workstation
    // does: through the settings.
    settings::write(settings::keys::dataserver, QString::fromStdString(serverDatabase_->server()));
    companydb::useDataRootStorage(dataRoot(), serverDatabase_->server());
}

void ModuleFixture::nameTestServer(const std::string& database)
{
    for (const char* variable : serverVariables) {
        const char* named = std::getenv(variable);
        if (!named)
            continue;
        namedServers_.emplace(variable, named);
        ::setenv(variable, companydb::test::withDatabase(named, database).c_str(), 1);
    }
}

std::filesystem::path ModuleFixture::dataRoot() const
{
    return temp_ / "tamdesk" / "data";
}

std::filesystem::path ModuleFixture::companyFolder(int company) const
{
    return companydb::companyFolder(dataRoot(), company);
}

void ModuleFixture::makeDataRoot(const QStringList& arguments, const QByteArray& input)
{
    if (!serverDatabase_) {
        createDataRoot(dataRoot(), arguments, input);
        return;
    }
    const auto onServer = [&](const std::string& server) {
        return QStringList{"--server", QString::fromStdString(server)} + arguments;
    };
    if (serverDatabase_->made()) {
        runDataRootTool(dataRoot(), onServer(serverDatabase_->server()), input);
        return;
    }
    // The test's database starts as a copy of what the tool made once for the same arguments.
    const std::string made = "tamdesk_template_" + dataRootKey(dataRoot(), arguments, input);
    companydb::test::makeTemplateOnce(serverDatabase_->home(), made, [&](const std::string& server) {
        runDataRootTool(dataRoot(), onServer(server), input);
        return !HasFatalFailure();
    });
    if (!HasFatalFailure())
        serverDatabase_->makeCopyOf(made);
}

void ModuleFixture::makeInstallation()
{
    makeDataRoot({"--company", "1", "--name", "Test company", "--first-user", "ADMIN", "--first-user-name",
                  "Administrator"},
                 "secret\n");
}

kit::LaunchResult ModuleFixture::runModule(const char* code)
{
    kit::TLinkSection context = link;
    return kit::ModuleLoader(moduleFolder).run(code, context);
}

int ModuleFixture::runMaintenanceForm(const char* code, const char* formName,
                                      const std::function<void(QWidget*)>& act)
{
    ui::WindowShownHook hook(formName, [&](QWidget* form) {
        activate(form);
        act(form);
        if (form->isVisible())
            child<QPushButton>(form, "Exit_btn")->click();
    });
    runModule(code);
    return hook.timesRun();
}

void ModuleFixture::useDatabase(const std::filesystem::path& folder, const std::function<void(db::Database&)>& use)
{
    if (!onServer()) {
        OpenDatabase opened(folder);
        use(opened.database);
        return;
    }
    auto& kept = keptOpen()[folder];
    if (kept && kept->database.connectionLost())
        kept.reset(); // a test ended the sessions of the workstation, this one's too
    if (!kept)
        kept = std::make_unique<OpenDatabase>(folder);
    use(kept->database);
}

std::vector<RowValues> ModuleFixture::rows(const std::filesystem::path& folder, const std::string& table)
{
    std::vector<RowValues> result;
    useDatabase(folder, [&](db::Database& database) {
        db::Dataset dataset(database);
        dataset.setTableName(table);
        dataset.open();
        for (dataset.first(); !dataset.eof(); dataset.next()) {
            RowValues row;
            for (const auto& field : dataset.fields())
                row[field->name()] = field->value();
            result.push_back(std::move(row));
        }
    });
    return result;
}

void ModuleFixture::insertRow(const std::filesystem::path& folder, const std::string& table, const RowValues& values)
{
    useDatabase(folder, [&](db::Database& database) { test::insertRow(database, table, values); });
}

void activate(QWidget* window)
{
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

void typeInto(QWidget* edit, const QString& text)
{
    kit::test::typeInto(edit, text);
}

void navigate(QWidget* form, const char* button)
{
    child<QToolButton>(form, button)->click();
    kit::test::settle();
}

void type(QWidget* form, const char* edit, const QString& text)
{
    typeInto(child<QLineEdit>(form, edit), text);
}

} // namespace tamdesk::test
