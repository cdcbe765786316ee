// The system manager's modules seen from the launcher: a company created in company maintenance
// opens with its chart, a user made in users and rights logs in to only the options given, and a
// Tools entry made in the Tools-menu maintenance is in the Tools menu at the next login.
#include "ModuleFixture.h"

#include "app/LauncherSettings.h"
#include "app/TLogoAppForm.h"
#include "kit/core/MenuLayout.h"
#include "kit/ModuleLoader.h"
#include "kit/OptionMenus.h"

#include "companydb/CompanyCreation.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tamdesk::sysmgr::test {
using namespace tamdesk::test;
namespace {

// Runs system manager modules on an installation made for each test, then starts launchers on that
// same installation to see what the modules left.
class SysmgrFromLauncherTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // Makes the installation after the base fixture's setup, once per test.
        makeInstallation();
    }

    // A launcher through its login with `password`.
    std::unique_ptr<launcher::TLogoAppForm> startLauncher(const QString& password)
    {
        // The settings are pointed at the test data root and at a bin folder under the data drive,
        // and tips are turned off so no tips window opens during the login.
        launcher::LauncherSettings settings = launcher::GetRegistry();
        settings.dataDir = QString::fromStdString(dataRoot().string());
        settings.programDir = QString::fromStdString((dataDrive() / "bin").string());
        // The installation's wallpaper, as an installed program folder holds it.
        std::filesystem::create_directories(dataDrive() / "bin");
        // overwrite_existing lets a test start a launcher twice; the tools test does, and a second
        // plain copy into the same folder would fail.
        std::filesystem::copy_file(kit::ModuleLoader::programFolder() / "Exec32.bmp", dataDrive() / "bin" / "Exec32.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
        settings.showtips = "N";
        auto form = std::make_unique<launcher::TLogoAppForm>(settings);
        // The hook answers the password dialog that FormActivate opens. It must exist before that
        // call, and it lives only until this function returns.
        ui::WindowShownHook login("PasswordDlg", [&](QWidget* dialog) {
            child<QLineEdit>(dialog, "Password")->setText(password);
            child<QAbstractButton>(dialog, "OKBtn")->click();
        });
        form->show();
        form->FormActivate();
        EXPECT_TRUE(form->loggedIn());
        return form;
    }

    // Runs a module; `act` works in its main form, which is closed by its Exit button afterwards.
    void runForm(const char* code, const char* formName, const std::function<void(QWidget*)>& act)
    {
        // runMaintenanceForm returns 1 once the form was run and closed. This ASSERT ends only
        // this helper on failure, not the calling test.
        ASSERT_EQ(runMaintenanceForm(code, formName, act), 1);
    }

    // Sets the user's User_company straight in the data root's user table, so a launcher started
    // afterwards links that company at login.
    void setStartupCompany(const std::string& user, int company)
    {
        db::Owner owner;
        db::Database root(owner, dataRoot());
        root.open();
        db::Dataset users(root);
        users.setTableName("user");
        users.open();
        ASSERT_TRUE(users.findKey({db::Value(user)}));
        users.edit();
        users.field("User_company").setAsInteger(company);
        users.post();
    }
};

TEST_F(SysmgrFromLauncherTest, CompanyCreatedInFrenchOpensFromTheLauncherWithTheFrenchChart)
{
    // The language is set on the link before the module runs, so the company it creates takes the
    // chart held in glmFR.
    link.Link_language = 21062;
    // These hooks click through the update and copy windows that company creation shows.
    ui::WindowShownHook proceed("TUpdateForm", [](QWidget* d) { child<QPushButton>(d, "Proceed_btn")->click(); });
    ui::WindowShownHook copy("TCopy_data", [](QWidget* d) { child<QPushButton>(d, "Ok_btn")->click(); });
    runForm("vrosk", "Tvrosk_frm", [](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "Edit_code", "2");
        QTest::keyClick(child<QLineEdit>(form, "Edit_code"), Qt::Key_Return);
        type(form, "Edit_name", "Compagnie deux");
        navigate(form, "nbPost");
    });
    setStartupCompany("ADMIN", 2);

    auto launcher = startLauncher("secret");
    EXPECT_EQ(launcher->link().Link_company, "2");
    EXPECT_EQ(launcher->link().Link_company_name, "Compagnie deux");
    // The folder is Link_data_dir and Link_company joined as plain strings; for company "2", it is
    // the data dir followed by "2".
    const auto folder = std::filesystem::path(launcher->link().Link_data_dir + launcher->link().Link_company);
    const auto chart = rows(folder, "glm");
    ASSERT_FALSE(chart.empty());
    // The new company's chart rows must equal, row for row, those of the data root's glmFR table.
    EXPECT_EQ(chart, rows(dataRoot(), "glmFR"));
}

TEST_F(SysmgrFromLauncherTest, CompanyLinkedByALauncherCannotBeDeleted)
{
    // Company 2 is created directly and made ADMIN's startup company, so the launcher links it.
    companydb::createCompany(dataRoot(), {2, "Second", 10, false});
    setStartupCompany("ADMIN", 2);
    auto launcher = startLauncher("secret");
    ASSERT_EQ(launcher->link().Link_company, "2");

    ui::ScriptedResponder responder;
    // The responder answers each message box in turn with the queued buttons; the refused deletion
    // shows three.
    responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
    runForm("vrosk", "Tvrosk_frm", [](QWidget* form) {
        navigate(form, "nbLast");
        navigate(form, "nbDelete");
    });
    // The third message is the refusal, and both the comp row and the company's database file
    // remain.
    ASSERT_EQ(responder.requests().size(), 3u);
    EXPECT_EQ(responder.requests()[2].text, "Company 2 is in use by another session and cannot be deleted.");
    EXPECT_EQ(rows(dataRoot(), "comp").size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(companyFolder(2) / "tamdesk.sqlite"));

    launcher.reset(); // the company is no longer linked
    // With no launcher linking it, the deletion shows two messages and removes both the row and
    // the folder.
    responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
    runForm("vrosk", "Tvrosk_frm", [](QWidget* form) {
        navigate(form, "nbLast");
        navigate(form, "nbDelete");
    });
    EXPECT_EQ(rows(dataRoot(), "comp").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(companyFolder(2)));
}

// Creates user CLERK with password ledger1 and unchecks every right in lists 2 to 7, keeping only
// what the form's first list gives.
TEST_F(SysmgrFromLauncherTest, UserGivenOnlyLedgerRightsLogsInToOnlyLedgerOptions)
{
    runForm("hx43", "Thx43_frm", [](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "Edit_account", "CLERK");
        QTest::keyClick(child<QLineEdit>(form, "Edit_account"), Qt::Key_Return);
        type(form, "Edit_name", "Ledger clerk");
        type(form, "TamborelDBEdit1", "ledger1");
        // Lists are found by object name, from CheckListBox2 to CheckListBox7.
        for (int list = 2; list <= 7; ++list) {
            auto* rights = child<QListWidget>(form, QStringLiteral("CheckListBox%1").arg(list).toUtf8().constData());
            for (int row = 0; row < rights->count(); ++row)
                rights->item(row)->setCheckState(Qt::Unchecked);
        }
        navigate(form, "nbPost");
    });

    auto launcher = startLauncher("ledger1");
    EXPECT_EQ(launcher->link().Link_reserved8, "CLERK");
    int ledgerOptions = 0;
    // Option items that are not in the menu layout are skipped. Each found one must be enabled
    // exactly when its tag is 0, and 17 such options are expected.
    for (const auto& [code, item] : launcher->optionMenus().items()) {
        const auto place = kitcore::findOption(code.toStdString());
        if (!place)
            continue;
        EXPECT_EQ(item->isEnabled(), place->tag == 0) << code.toStdString();
        ledgerOptions += place->tag == 0;
    }
    EXPECT_EQ(ledgerOptions, 17);
}

TEST_F(SysmgrFromLauncherTest, ToolsEntryAddedInTheMaintenanceStartsFromTheToolsMenuAtTheNextLogin)
{
    // A program in the entry's folder that leaves a mark in its working folder.
    tamdesk::test::TempDir folder;
    // A shell script that touches "started" in its working folder, so the mark shows up in the
    // entry's folder only if the program is started there.
    const QString program = QString::fromStdString((folder / "marktool").string());
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch started\n");
    }
    // The owner's execute bit is needed for the script to be started.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    auto before = startLauncher("secret");
    EXPECT_EQ(before->findChild<QAction*>("marktool"), nullptr);
    // The maintenance itself is the launcher's own Tools entry.
    ui::WindowShownHook maintenance("Tplenik_frm", [&](QWidget* form) {
        activate(form);
        navigate(form, "nbInsert");
        type(form, "TamborelDBEdit1", "Mark tool");
        type(form, "TamborelDBEdit3", "marktool");
        type(form, "TamborelDBEdit4", QString::fromStdString(folder.path().string()));
        navigate(form, "nbPost");
        child<QPushButton>(form, "Exit_btn")->click();
    });
    QAction* plenik = before->findChild<QAction*>("plenik");
    ASSERT_NE(plenik, nullptr);
    // Triggering the launcher's own plenik entry opens the maintenance; timesRun shows the hook
    // ran once.
    plenik->trigger();
    ASSERT_EQ(maintenance.timesRun(), 1);
    EXPECT_EQ(before->findChild<QAction*>("marktool"), nullptr); // this login's menu stays as it was
    // Ends the first launcher before the next login.
    before.reset();

    auto after = startLauncher("secret");
    // At the next login, the new row gives an action named after its program, with the entry's
    // name as its text.
    QAction* entry = after->findChild<QAction*>("marktool");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Mark tool");
    entry->trigger();
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms, up to 20 seconds, because the program runs as its own process; qWait
    // keeps processing events while waiting.
    while (!std::filesystem::exists(folder / "started") && waited.elapsed() < 20000)
        QTest::qWait(50);
    EXPECT_TRUE(std::filesystem::exists(folder / "started"));
}

} // namespace
} // namespace tamdesk::sysmgr::test
