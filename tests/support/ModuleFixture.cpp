#include "ModuleFixture.h"

#include "companydb/DataRootStorage.h"
#include "companydb/PasswordHash.h"
#include "companydb/Paths.h"
#include "GuiApp.h"
#include "Typing.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "settings/Settings.h"
#include "ui/WindowShownHook.h"

#include "DataRoot.h"
#include "ServerProbe.h"
#include "TableRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

namespace tamdesk::test {

ModuleFixture::ModuleFixture() = default;
ModuleFixture::~ModuleFixture() = default;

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
    serverRoot_ = std::make_unique<companydb::test::ServerDataRoot>(temp_ / "tamdesk");
    // The modules of this process and the programs it starts find the server as a workstation
    // does: through the settings.
    settings::write(settings::keys::dataserver, QString::fromStdString(server));
    companydb::useDataRootStorage(dataRoot(), server);
}

std::filesystem::path ModuleFixture::dataRoot() const
{
    return serverRoot_ ? serverRoot_->path() : temp_ / "tamdesk" / "data";
}

std::filesystem::path ModuleFixture::companyFolder(int company) const
{
    return companydb::companyFolder(dataRoot(), company);
}

void ModuleFixture::makeDataRoot(const QStringList& arguments, const QByteArray& input)
{
    QStringList storage;
    if (serverRoot_)
        storage = {"--server", QString::fromStdString(companydb::test::testServer())};
    createDataRoot(dataRoot(), storage + arguments, input);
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

std::vector<RowValues> ModuleFixture::rows(const std::filesystem::path& folder, const std::string& table)
{
    db::Owner owner;
    db::Database database(owner, folder);
    database.open();
    db::Dataset dataset(database);
    dataset.setTableName(table);
    dataset.open();
    std::vector<RowValues> result;
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        RowValues row;
        for (const auto& field : dataset.fields())
            row[field->name()] = field->value();
        result.push_back(std::move(row));
    }
    return result;
}

void ModuleFixture::insertRow(const std::filesystem::path& folder, const std::string& table, const RowValues& values)
{
    test::insertRow(folder, table, values);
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
