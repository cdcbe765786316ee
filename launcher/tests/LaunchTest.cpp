// The launcher from its first showing: first start, login, module context, rights, language and
// company switch, over data roots made by the installer tool.
#include "LauncherFixture.h"
#include "Typing.h"

#include "app/forms/TPasswordDlg.h"

#include "kit/OptionMenus.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "core/Error.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "kit/Version.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "settings/Settings.h"
#include "companydb/PasswordHash.h"
#include "companydb/Paths.h"

#include <deque>
#include <tuple>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

namespace tamdesk::launcher::test {

using kit::OptionMenus;
namespace {

// Looks up an action by object name among the form's children. When the name is missing it records
// a failure that names it and returns null.
QAction* menuItem(const TLogoAppForm& form, const char* name)
{
    QAction* item = form.findChild<QAction*>(name);
    EXPECT_TRUE(item) << name;
    return item;
}

// The first-user dialog is expected to run exactly once, so the data root starts without a user.
TEST_F(LauncherFixture, FirstStartCreatesTheFirstUserRunsTheFirstCompanyModuleThenLogsIn)
{
    makeDataRoot({}, {});
    // answer registers a handler for the dialog with the given object name. Its second argument
    // counts the earlier runs, so it is 0 on the first showing, as the login handler below relies
    // on.
    auto firstUser = answer("FirstUserDlg", [](QWidget* dialog, int) {
        fillAndClick(dialog, {{"UserCode", "BOSS"}, {"UserName", "Boss"}, {"Password", "pw1"}, {"Confirmation", "pw1"}},
                     "OKBtn");
    });
    int companyModuleCallsAtLogin = -1;
    // The first-company module's call count is read when the login dialog shows: 1 means that
    // module ran exactly once before the login. The first try is wrong and the second is right, so
    // the dialog runs twice.
    auto login = answer("PasswordDlg", [&](QWidget* dialog, int time) {
        companyModuleCallsAtLogin = probe("tuvane").calls;
        fillAndClick(dialog, {{"Password", time == 0 ? "wrong" : "pw1"}}, "OKBtn");
    });
    // CheckBox1 is ticked before OK, and after that the registry's tipsShown is expected to read
    // false.
    auto tips = answer("TipsDlg", [](QWidget* dialog, int) {
        dialog->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        fillAndClick(dialog, {}, "OKBtn");
    });
    LauncherSettings s = settings();
    s.showtips = "y";
    TLogoAppForm form(s, moduleFolder);
    form.show();
    // The whole start-up (first user, first-company module, login, tips) has happened by the time
    // FormActivate returns, because every dialog is answered by a handler.
    form.FormActivate();

    ASSERT_TRUE(form.loggedIn());
    EXPECT_EQ(firstUser->timesRun(), 1);
    EXPECT_EQ(companyModuleCallsAtLogin, 1);
    EXPECT_EQ(login->timesRun(), 2);
    EXPECT_EQ(tips->timesRun(), 1);
    EXPECT_FALSE(GetRegistry().tipsShown());
    const kit::TLinkSection& link = form.link();
    // The link carries the user's name in Link_user and the user code in Link_reserved8.
    EXPECT_EQ(link.Link_user, "Boss");
    EXPECT_EQ(link.Link_reserved8, "BOSS");
    EXPECT_EQ(link.Link_company, "1");
    EXPECT_EQ(link.Link_company_name, "First company");
    EXPECT_EQ(link.Link_session, 1);
    EXPECT_TRUE(messages().empty());
}

// The launcher's own dialogs follow the typing rule of the modules' windows before any module has
// run: a click into a field selects what it holds, and what is typed replaces it.
TEST_F(LauncherFixture, TheFirstDialogTypesLikeEveryModuleWindow)
{
    // The name is set before the window shows and the focus is elsewhere. A click near the field's
    // left edge, at half its height, must select all of "Boss", and typing then replaces it with
    // "Chief", which becomes the linked user.
    makeDataRoot({}, {});
    QString selected;
    QString shown;
    auto firstUser = answer("FirstUserDlg", [&](QWidget* dialog, int) {
        auto* name = dialog->findChild<QLineEdit*>("UserName");
        name->setText("Boss");
        kit::test::showWindow(dialog);
        ASSERT_NE(QApplication::focusWidget(), name);
        QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(4, name->height() / 2));
        kit::test::settle();
        selected = name->selectedText();
        kit::test::typeKeys("Chief");
        shown = name->text();
        fillAndClick(dialog, {{"UserCode", "BOSS"}, {"Password", "pw1"}, {"Confirmation", "pw1"}}, "OKBtn");
    });
    auto login = answer("PasswordDlg", [](QWidget* dialog, int) { fillAndClick(dialog, {{"Password", "pw1"}}, "OKBtn"); });
    TLogoAppForm form(settings(), moduleFolder);
    form.show();
    form.FormActivate();
    EXPECT_EQ(firstUser->timesRun(), 1);
    EXPECT_EQ(selected.toStdString(), "Boss");
    EXPECT_EQ(shown.toStdString(), "Chief");
    EXPECT_EQ(form.link().Link_user, "Chief");
}

// What sqlite3 finds of the data root's indexes on a table: "name:fields" each, by name.
QStringList storedIndexes(const std::filesystem::path& dataRoot, const QString& table)
{
    QProcess sqlite;
    sqlite.start("sqlite3", {QString::fromStdString((dataRoot / "tamdesk.sqlite").string()),
                             "select name || ':' || (select group_concat(name, ',') from pragma_index_info(m.name)) "
                             "from sqlite_master m where type = 'index' and tbl_name = '" + table + "' order by name"});
    sqlite.waitForFinished();
    return QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A data root made under an older catalogue gets today's indexes once the user has logged in: the
// login dialog comes up without checking the data root's tables first.
TEST_F(LauncherFixture, TheDataRootGetsTheInstalledIndexesAfterTheLogin)
{
    // The installed indexes are recorded first. Then all of them are cleared through the
    // catalogue, which leaves only comp__pk as asserted below.
    makeDataRoot();
    const QStringList installed = storedIndexes(dataRoot, "comp");
    ASSERT_TRUE(installed.contains("comp__compname:Comp_Name"));
    {
        // The owner and database live only inside this block, so they are gone before the launcher
        // opens the data root.
        db::Owner owner;
        db::Database root(owner, dataRoot);
        root.open();
        root.catalogue().setIndexes("comp", {});
    }
    ASSERT_EQ(storedIndexes(dataRoot, "comp"), QStringList{"comp__pk:Comp_Code"});

    QStringList atLogin;
    auto form = std::make_unique<TLogoAppForm>(settings(), moduleFolder);
    // The handler reads the indexes at the moment the login shows. They are still the stripped
    // list, and after the login they equal the recorded installed list.
    auto login = answer("PasswordDlg", [&](QWidget* dialog, int) {
        atLogin = storedIndexes(dataRoot, "comp");
        fillAndClick(dialog, {{"Password", "secret"}}, "OKBtn");
    });
    form->show();
    form->FormActivate();

    ASSERT_TRUE(form->loggedIn());
    EXPECT_EQ(atLogin, QStringList{"comp__pk:Comp_Code"});
    EXPECT_EQ(storedIndexes(dataRoot, "comp"), installed);
    EXPECT_EQ(form->link().Link_company_name, "Demo") << "the companies read the same through the new index";
}

// The PostgreSQL client library and the security libraries under it are loaded at the first server
// connection, not with the program: what ldd lists for the launcher has none of them.
TEST(LauncherProgram, StartsWithoutThePostgreSqlClientLibrary)
{
    // ldd lists the shared libraries the program needs at start. libplatform_db must appear, which
    // shows the output is a real listing, while the PostgreSQL client and the security libraries
    // must not.
    QProcess ldd;
    ldd.start("ldd", {QString(LAUNCHER_PROGRAM_FOLDER) + "/quarvel"});
    ASSERT_TRUE(ldd.waitForFinished());
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains("libplatform_db.so")) << libraries.toStdString();
    for (const char* library : {"libpq.so", "libgssapi_krb5.so", "libldap"})
        EXPECT_FALSE(libraries.contains(library)) << library;
}

TEST_F(LauncherFixture, CancellingTheLoginEndsTheRun)
{
    makeDataRoot();
    // Two runs that both end without a login, the first with no password tried and the second
    // after one wrong one. Each must end the launcher and hide its form.
    for (const std::vector<QString>& passwords : {std::vector<QString>{}, std::vector<QString>{"wrong"}}) {
        auto form = startLauncher(passwords);
        EXPECT_FALSE(form->loggedIn());
        EXPECT_TRUE(form->ended());
        EXPECT_FALSE(form->isVisible());
    }
}

// After the third wrong password the next try waits: the dialog is back at once with OK disabled
// (the windows go on painting, no sleep holds them), and OK comes back when the wait is over.
TEST_F(LauncherFixture, AWrongPasswordWaitsWithOkDisabledAndTheWindowsPainting)
{
    // The tries at times 0, 1 and 2 are wrong. At the fourth showing (time 3) OK must already be
    // disabled, which gives true, true, true, false.
    makeDataRoot();
    std::vector<bool> okEnabledAtShow;
    bool okCameBack = false;
    bool formPainted = false;
    std::unique_ptr<TLogoAppForm> form;
    auto login = answer("PasswordDlg", [&](QWidget* dialog, int time) {
        auto* ok = dialog->findChild<QPushButton*>("OKBtn");
        okEnabledAtShow.push_back(ok->isEnabled());
        if (time < 3)
            return fillAndClick(dialog, {{"Password", "wrong"}}, "OKBtn");
        // Watches the main window's events and flags any Paint. It returns false, so the paint
        // still happens.
        struct PaintSpy : QObject {
            bool* painted;
            explicit PaintSpy(bool* p) : painted(p) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    *painted = true;
                return false;
            }
        } spy(&formPainted);
        // The dialog's parent is the launcher window. update() queues a repaint, and qWaitFor
        // keeps handling events for up to 5000 ms until OK is enabled again, so the flag is set
        // only if the wait leaves the event loop running.
        QWidget* main = dialog->parentWidget();
        main->installEventFilter(&spy);
        main->update();
        okCameBack = QTest::qWaitFor([&] { return ok->isEnabled(); }, 5000);
        // The filter is removed before the spy on this stack frame goes away.
        main->removeEventFilter(&spy);
        fillAndClick(dialog, {{"Password", "secret"}}, "OKBtn");
    });
    LauncherSettings s = settings();
    form = std::make_unique<TLogoAppForm>(s, moduleFolder);
    form->show();
    form->FormActivate();
    EXPECT_TRUE(form->loggedIn());
    EXPECT_EQ(okEnabledAtShow, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(okCameBack);
    EXPECT_TRUE(formPainted);
}

// The user's start-up company folder is gone: the launcher says so in the user's language and stays
// open with no company; the options that need one are disabled and refused until another company
// is linked from Options > Company.
TEST_F(LauncherFixture, AMissingStartUpCompanyLeavesTheLauncherOpenWithNoCompanyLinked)
{
    // The second company has an empty password. The user's language is 21062, the value the French
    // menu item sets in the switch test below, so the messages are expected in French.
    makeDataRoot();
    addCompany(2, "Second", "");
    editTable("user", [](db::Dataset& users) {
        users.first();
        users.edit();
        users.field("User_language").setAsInteger(21062);
        users.post();
    });
    // Removing company 1's folder makes the user's start-up company impossible to open.
    std::filesystem::remove_all(companydb::companyFolder(dataRoot, 1));

    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    EXPECT_FALSE(form->ended());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], QString::fromUtf8("Le dossier de la compagnie 1 ne peut pas être ouvert; aucune compagnie "
                                               "n'est liée. Choisissez une autre compagnie dans Options > Compagnie."));
    EXPECT_EQ(form->link().Link_company, "");
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel0")->text(), "");
    // Both companies are listed and none is checked, since no company is linked.
    QMenu* companies = form->findChild<QMenu*>("Changecompanies1");
    ASSERT_EQ(companies->actions().size(), 2);
    for (QAction* company : companies->actions())
        EXPECT_FALSE(company->isChecked());

    // Options that need a company are disabled and refused; the users' and companies' are not.
    EXPECT_FALSE(menuItem(*form, "rn43")->isEnabled());
    EXPECT_FALSE(menuItem(*form, "rn43f")->isEnabled());
    EXPECT_FALSE(menuItem(*form, "hx42")->isEnabled());
    EXPECT_TRUE(menuItem(*form, "hx43")->isEnabled());
    EXPECT_TRUE(menuItem(*form, "vrosk")->isEnabled());
    // Started by name, a disabled option is refused too: its module is not called and the
    // no-company message is shown.
    form->ExecuteOptionByName("rn43");
    EXPECT_EQ(probe("rn43").calls, 0);
    EXPECT_EQ(messages().back(), QString::fromUtf8("Aucune compagnie n'est liée. Choisissez une compagnie dans "
                                                   "Options > Compagnie."));

    // Choosing the second company links it. rn43 and hx42 are enabled again, and rn43's module
    // receives company "2".
    companies->actions()[1]->trigger();
    EXPECT_EQ(form->link().Link_company, "2");
    EXPECT_TRUE(companies->actions()[1]->isChecked());
    EXPECT_TRUE(menuItem(*form, "rn43")->isEnabled());
    EXPECT_TRUE(menuItem(*form, "hx42")->isEnabled());
    menuItem(*form, "rn43")->trigger();
    EXPECT_EQ(probe("rn43").received.Link_company, "2");
}

// Status panel 0 shows the company name and panel 3 the version.
TEST_F(LauncherFixture, AModuleReceivesTheContextAndTheSelectorIsClearedAfterwards)
{
    makeDataRoot();
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel0")->text(), "Demo");
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel3")->text(), "Version " + kit::GetFileVersion());
    EXPECT_TRUE(form->windowTitle().startsWith("Welcome to Tamdesk  ")) << form->windowTitle().toStdString();

    // The item rn43f starts the rn43 module, whose probe records one call and the link it
    // received.
    menuItem(*form, "rn43f")->trigger();
    const ModuleProbe journal = probe("rn43");
    ASSERT_EQ(journal.calls, 1);
    const kit::TLinkSection& seen = journal.received;
    EXPECT_EQ(seen.Link_company, "1");
    EXPECT_EQ(seen.Link_company_name, "Demo");
    EXPECT_EQ(seen.Link_data_dir, dataRoot.string());
    EXPECT_EQ(seen.Link_session, 1);
    EXPECT_EQ(seen.Link_language, 10);
    EXPECT_EQ(seen.Link_user, "Administrator");
    EXPECT_EQ(seen.Link_reserved8, "ADMIN");
    EXPECT_EQ(seen.Link_parameter, "");

    // kv471 starts rn58 with the selector "ap". When it returns, the form's own Link_parameter is
    // empty again.
    menuItem(*form, "kv471")->trigger();
    EXPECT_EQ(probe("rn58").received.Link_parameter, "ap");
    EXPECT_EQ(form->link().Link_parameter, "");

    // An option whose library is not built says so, its selector is cleared all the same, and the
    // launcher goes on.
    menuItem(*form, "rn41")->trigger();
    // Each option whose library cannot be loaded adds one "error loading option" message. The
    // selector is still cleared, and rn43 then runs, its count of 2 including the earlier call.
    menuItem(*form, "kv47")->trigger(); // the report printer, with the selector "ap"
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[0].startsWith("error loading option rn41  ")) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[1].startsWith("error loading option kv47  ")) << messages()[1].toStdString();
    EXPECT_EQ(form->link().Link_parameter, "");
    menuItem(*form, "rn43")->trigger();
    EXPECT_EQ(probe("rn43").calls, 2);
}

TEST_F(LauncherFixture, AUserSeesExactlyTheOptionsOfHisRightsAndStartsNoOther)
{
    makeDataRoot();
    // The only enabled items are expected to be rn43, rn43f, kv45 and kv45f. The appended row's
    // kv44p item is disabled as well.
    setRights("ADMIN", {15, 226});
    editTable("apps.db", [](db::Dataset& apps) {
        apps.append();
        apps["Application_name"].setAsText("Purchases by another name");
        apps["Application_pgm"].setAsText("kv44p"); // starts kv44
        apps["Application_type"].setAsBoolean(true);
        apps.post();
    });
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());

    for (const auto& [name, item] : form->optionMenus().items()) {
        const bool allowed = name == "rn43" || name == "rn43f" || name == "kv45" || name == "kv45f";
        EXPECT_EQ(item->isEnabled(), allowed) << name.toStdString();
    }
    // The refusals of kv44 and kv44S by name and of the kv44p item give three identical messages,
    // and the kv44 module is never called.
    form->ExecuteOptionByName("kv44");
    form->ExecuteOptionByName("kv44S");
    menuItem(*form, "kv44p")->trigger();
    EXPECT_EQ(probe("kv44").calls, 0);
    EXPECT_EQ(messages(), std::vector<QString>(3, "You do not have access to this option"));

    // kv45S, started by name, reaches the kv45 module once.
    form->ExecuteOptionByName("kv45S");
    EXPECT_EQ(probe("kv45").calls, 1);
}

TEST_F(LauncherFixture, SwitchingToFrenchRecaptionsAndTheNextModuleGetsFrench)
{
    makeDataRoot();
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    // French1Click re-captions the option menus, the Tools menu, the window title and the check
    // marks. `menus` refers to the form's own object, so it shows the new titles.
    form->French1Click();

    const OptionMenus& menus = form->optionMenus();
    EXPECT_EQ(menus.menu(kitcore::GeneralLedger)->title(), "Grand livre");
    EXPECT_EQ(menus.menu(kitcore::AccountsReceivable)->title(), "Comptes clients");
    EXPECT_EQ(form->findChild<QMenu*>("Addons1")->title(), "Outils");
    EXPECT_EQ(menuItem(*form, "plenik")->text(), "Maintenance du menu Outils");
    EXPECT_EQ(menuItem(*form, "Quit1")->text(), "Quitter");
    EXPECT_TRUE(form->windowTitle().startsWith("Bienvenue à Tamdesk  ")) << form->windowTitle().toStdString();
    EXPECT_TRUE(menuItem(*form, "French1")->isChecked());
    EXPECT_FALSE(menuItem(*form, "English1")->isChecked());

    menuItem(*form, "rn43")->trigger();
    // The next module started receives 21062 as its language.
    EXPECT_EQ(probe("rn43").received.Link_language, 21062);

    form->English1Click();
    EXPECT_EQ(menus.menu(kitcore::GeneralLedger)->title(), "General ledger");
    EXPECT_EQ(menuItem(*form, "plenik")->text(), "Maintenance of Tools menu");
}

TEST_F(LauncherFixture, TheUsersLanguageReplacesTheStartUpLanguage)
{
    // The data root is made with its company and first user in French, so after the login the
    // user's 21062 replaces the start-up language in the link and in the menu titles.
    makeDataRoot({"--company", "1", "--name", "Démo", "--language", "21062", "--first-user", "ADMIN",
                  "--first-user-name", "Administrateur"});
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    EXPECT_EQ(form->link().Link_language, 21062);
    EXPECT_EQ(form->optionMenus().menu(kitcore::Payroll)->title(), "Paie");
}

TEST_F(LauncherFixture, AUserWithoutALanguageKeepsTheStartUpLanguage)
{
    makeDataRoot();
    // User_language of 0 and of 7 both count as no language. Each run edits the first user, starts
    // a fresh launcher, and expects the start-up 10 both in the link and in what the module
    // receives.
    for (const int none : {0, 7}) {
        editTable("user.db", [&](db::Dataset& users) {
            users.first();
            users.edit();
            users["User_language"].setAsInteger(none);
            users.post();
        });
        auto form = startLauncher();
        ASSERT_TRUE(form->loggedIn()) << none;
        EXPECT_EQ(form->link().Link_language, 10) << none;
        menuItem(*form, "rn43")->trigger();
        EXPECT_EQ(probe("rn43").received.Link_language, 10) << none;
    }
}

TEST_F(LauncherFixture, ACompanySwitchAsksTheCompanyPasswordAndCancelKeepsTheLinkedCompany)
{
    makeDataRoot();
    addCompany(2, "Second", "pw2");
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    QMenu* companies = form->findChild<QMenu*>("Changecompanies1");
    ASSERT_EQ(companies->actions().size(), 2);

    // Typed passwords in order; Cancel once they run out.
    std::deque<QString> typed{"wrong"};
    // Serves the passwords in `typed` one per showing, then presses Cancel once they run out.
    // timesRun counts across the whole test.
    auto password = answer("CompPasswd_Frm", [&](QWidget* dialog, int) {
        if (typed.empty())
            return fillAndClick(dialog, {}, "CancelBtn");
        const QString next = typed.front();
        typed.pop_front();
        fillAndClick(dialog, {{"Password", next}}, "OKBtn");
    });
    // "wrong" and then Cancel make two showings, and company 1 stays linked and checked.
    companies->actions()[1]->trigger();
    EXPECT_EQ(password->timesRun(), 2);
    EXPECT_EQ(form->link().Link_company, "1");
    EXPECT_EQ(form->link().Link_company_name, "Demo");
    EXPECT_TRUE(companies->actions()[0]->isChecked());
    EXPECT_FALSE(companies->actions()[1]->isChecked());

    // With "pw2" the switch succeeds and the count reaches 3.
    typed = {"pw2"};
    companies->actions()[1]->trigger();
    EXPECT_EQ(form->link().Link_company, "2");
    EXPECT_EQ(form->link().Link_company_name, "Second");
    EXPECT_TRUE(companies->actions()[1]->isChecked());
    menuItem(*form, "rn43")->trigger();
    EXPECT_EQ(probe("rn43").received.Link_company, "2");

    // The linked company is in use; the one left is free again.
    db::Owner other;
    // Another owner's exclusive lock on company 2 must throw, because the launcher now uses it.
    // Company 1's lock is granted and released at once, which shows the launcher let go of company
    // 1.
    auto& locks = db::LockManager::instance();
    const auto lockFile = dataRoot / db::Database::LockFileName;
    EXPECT_THROW(locks.lockCompanyUse(lockFile, 2, other.id(), db::LockMode::Exclusive), db::EDBEngineError);
    locks.release(locks.lockCompanyUse(lockFile, 1, other.id(), db::LockMode::Exclusive));

    // The user's own company never asks, whatever its password.
    editTable("comp.DB", [](db::Dataset& rows) {
        rows.first();
        rows.edit();
        rows["Comp_Passwd"].setAsText(companydb::hashPassword("pw1"));
        rows.post();
    });
    companies->actions()[0]->trigger();
    EXPECT_EQ(form->link().Link_company, "1");
    EXPECT_EQ(password->timesRun(), 3);
}

} // namespace
} // namespace tamdesk::launcher::test

namespace tamdesk::launcher::test {
namespace {

TEST_F(LauncherFixture, AfterTheParametersAndCompanyModulesTheMenusAreRefreshed)
{
    makeDataRoot();
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    // After hx42 runs, rn56's caption changes from the GST/HST wording to "Tax 1 and Tax 2". After
    // vrosk runs, "Added company" is listed second with company 1 still checked, so the menus are
    // read again after each of these modules.
    EXPECT_EQ(menuItem(*form, "rn56")->text(), "GST/HST and QST report");
    menuItem(*form, "hx42")->trigger();
    EXPECT_EQ(menuItem(*form, "rn56")->text(), "Tax 1 and Tax 2 report");
    EXPECT_EQ(menuItem(*form, "kv49")->text(), "Edit check entries");

    menuItem(*form, "vrosk")->trigger();
    const QList<QAction*> companies = form->findChild<QMenu*>("Changecompanies1")->actions();
    ASSERT_EQ(companies.size(), 2);
    EXPECT_EQ(companies[1]->text(), "Added company");
    EXPECT_TRUE(companies[0]->isChecked());
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace tamdesk::launcher::test

namespace tamdesk::launcher::test {
namespace {

// Another workstation adds and deletes companies while the launcher runs: the list of Options >
// Company is read again each time it is shown.
TEST_F(LauncherFixture, TheCompanyListIsReadAgainEachTimeItIsShown)
{
    makeDataRoot();
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());
    QMenu* companies = form->findChild<QMenu*>("Changecompanies1");
    // Pops the menu up and handles events, so the list is rebuilt as it is shown. It then records
    // each entry's text, with "*" on the checked one, and hides the menu.
    const auto shown = [&] {
        companies->popup(QPoint());
        QApplication::processEvents();
        QStringList names;
        for (const QAction* item : companies->actions())
            names << item->text() + (item->isChecked() ? "*" : "");
        companies->hide();
        return names;
    };
    ASSERT_EQ(shown(), QStringList{"Demo*"});
    // The company is added straight to the table, without going through the launcher, and the next
    // showing lists it.
    addCompany(2, "Second", "pw2");
    EXPECT_EQ(shown(), (QStringList{"Demo*", "Second"}));
    editTable("comp.DB", [](db::Dataset& rows) {
        // The last row is "Second", and once it is deleted the list shrinks back to Demo.
        rows.last();
        rows.remove();
    });
    EXPECT_EQ(shown(), QStringList{"Demo*"});
    EXPECT_TRUE(messages().empty());
}

TEST_F(LauncherFixture, WithoutADataRootTheLauncherSaysHowToMakeOne)
{
    // No data root is made, so the launcher ends with one message that names the folder and the
    // command that creates it.
    auto form = startLauncher();
    EXPECT_TRUE(form->ended());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], QString("The folder %1 holds no data. An installation creates it with: "
                                     "tamdesk-dataroot create %1").arg(QString::fromStdString(dataRoot.string())));
}

TEST_F(LauncherFixture, ADataServerNamedWithAPasswordIsRefusedInTheStartLanguageAndTheLauncherEnds)
{
    makeDataRoot();
    // A connection string holding a password is refused in each start language. Counting the
    // messages first checks that exactly one new one is added and that it does not repeat the
    // password.
    settings::write(settings::keys::dataserver, "host=books.office.lan dbname=tamdesk password=S3cr3t-x");
    for (const auto& [language, message] :
         {std::pair{"10", "The connection string of the data server holds a password."},
          std::pair{"21062", "La chaîne de connexion du serveur de données contient un mot de passe."}}) {
        settings::write(settings::keys::language, language);
        const std::size_t shown = messages().size();
        auto form = startLauncher();
        EXPECT_TRUE(form->ended());
        ASSERT_EQ(messages().size(), shown + 1);
        EXPECT_TRUE(messages().back().startsWith(QString::fromUtf8(message))) << messages().back().toStdString();
        EXPECT_FALSE(messages().back().contains("S3cr3t"));
    }
}

// A port of this machine that nothing listens on, as while the data server restarts.
int portWithoutServer()
{
    // The address is zero-initialised, so its port is 0 and the system picks a free loopback port,
    // which getsockname reads back. The socket is closed without ever listening, so nothing
    // accepts on that port; ntohs turns the port into host byte order.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    return ntohs(address.sin_port);
}

// Started while the data server restarts, the launcher says so in one sentence of the start
// language, with what the client library said under "Details", and ends.
TEST_F(LauncherFixture, ADataServerOutOfReachAtStartIsToldInOneSentenceOfTheStartLanguage)
{
    const QString server = QString("host=127.0.0.1 port=%1 dbname=tamdesk user=tamdesk").arg(portWithoutServer());
    settings::write(settings::keys::dataserver, server);
    for (const auto& [language, sentence, details] :
         {std::tuple{"10", "The data server cannot be reached for now, so the program will end; start it again in "
                           "a moment.",
                     "Details:"},
          std::tuple{"21062", "Le serveur de données est injoignable pour l'instant, le programme va donc se "
                              "terminer; relancez-le dans un moment.",
                     "Détails :"}}) {
        settings::write(settings::keys::language, language);
        const std::size_t shown = messages().size();
        auto form = startLauncher();
        EXPECT_TRUE(form->ended());
        ASSERT_EQ(messages().size(), shown + 1);
        // The message must hold exactly two parts separated by a blank line: the sentence, and
        // then "Details" on its own line followed by the client library's text, which names
        // 127.0.0.1.
        const QStringList parts = messages().back().split("\n\n");
        ASSERT_EQ(parts.size(), 2) << messages().back().toStdString();
        EXPECT_EQ(parts[0].toStdString(), sentence);
        EXPECT_TRUE(parts[1].startsWith(QString::fromUtf8(details) + "\n")) << parts[1].toStdString();
        EXPECT_TRUE(parts[1].contains("127.0.0.1")) << "the client library's own text: " << parts[1].toStdString();
    }
}

TEST_F(LauncherFixture, WithoutTheFirstCompanyModuleTheLauncherSaysSoAndEnds)
{
    // The module folder is an empty temporary folder, so tuvane cannot be loaded. The two messages
    // are its load error and the no-company notice, and the launcher ends.
    makeDataRoot({"--first-user", "ADMIN", "--first-user-name", "Administrator"});
    tamdesk::test::TempDir noModules;
    TLogoAppForm form(settings(), noModules.path());
    form.show();
    form.FormActivate();
    EXPECT_TRUE(form.ended());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[0].startsWith("error loading option tuvane  ")) << messages()[0].toStdString();
    EXPECT_EQ(messages()[1], "No company has been created. The program will end.");
}

TEST_F(LauncherFixture, TrackerOptionsRunAgainstTheChosenTrackerDatabase)
{
    makeDataRoot();
    LauncherSettings s = settings();
    s.tracker = "y";
    TLogoAppForm form(s, moduleFolder);
    auto login = answer("PasswordDlg", [](QWidget* dialog, int) { fillAndClick(dialog, {{"Password", "secret"}}, "OKBtn"); });
    form.show();
    form.FormActivate();
    ASSERT_TRUE(form.loggedIn());
    QMenu* open = form.findChild<QMenu*>("svopen");
    // After the login the Open menu is empty.
    EXPECT_TRUE(open->actions().isEmpty()); // the company's empty tracker table was made

    {
        // Writes two tracker databases, accounts 7 and 9, straight into company 1's svdb table.
        db::Owner owner;
        db::Database company(owner, companydb::companyFolder(dataRoot, 1));
        company.open();
        db::Dataset svdb(company);
        svdb.setTableName("svdb.db");
        svdb.open();
        for (const auto& [account, name] : {std::pair{7, "Claims"}, std::pair{9, "Files"}}) {
            svdb.append();
            svdb["Svdb_account"].setAsInteger(account);
            svdb["Svdb_name"].setAsText(name);
            svdb["Svdb_type"].setAsInteger(1);
            svdb.post();
        }
    }
    // With no database chosen, sv43 is refused with that message and its module is never called.
    menuItem(form, "sv43")->trigger();
    EXPECT_EQ(messages(), std::vector<QString>{"You must select a database before entering an option."});
    EXPECT_EQ(probe("sv43").calls, 0);

    // The Open menu then lists both databases. Choosing the second makes sv43 receive "9", and the
    // form's selector is empty again afterwards.
    menuItem(form, "svcreate")->trigger(); // runs without a database, then the list is read again
    EXPECT_EQ(probe("svcreate").calls, 1);
    ASSERT_EQ(open->actions().size(), 2);
    open->actions()[1]->trigger();
    menuItem(form, "sv43")->trigger();
    EXPECT_EQ(probe("sv43").received.Link_parameter, "9");
    EXPECT_EQ(form.link().Link_parameter, "");
}

} // namespace
} // namespace tamdesk::launcher::test

namespace tamdesk::launcher::test {
namespace {

TEST_F(LauncherFixture, HelpAboutAndExit)
{
    makeDataRoot();
    auto form = startLauncher();
    ASSERT_TRUE(form->loggedIn());

    // The AboutBox handler copies the Version label before pressing OK, so the label can be
    // compared with the file version afterwards.
    menuItem(*form, "Helptopics1")->trigger(); // the program folder holds no help file
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("The help file ")) << messages()[0].toStdString();

    QString version;
    auto about = answer("AboutBox", [&](QWidget* box, int) {
        version = box->findChild<QLabel*>("Version")->text();
        fillAndClick(box, {}, "OKButton");
    });
    menuItem(*form, "About1")->trigger();
    EXPECT_EQ(about->timesRun(), 1);
    EXPECT_EQ(version, "Version " + kit::GetFileVersion());

    menuItem(*form, "Quit1")->trigger();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace tamdesk::launcher::test

namespace tamdesk::launcher::test {
namespace {

TEST_F(LauncherFixture, TheFormIsCentredUnlessItsPlacementSaysY)
{
    struct Case {
        const char* form;
        bool designed;
    };
    // In "400,20,36,600,Y" the expected size 600x400 and position (20, 36) show the fields are
    // height, left, top, width and a flag. Only an upper-case Y keeps that position; a lower-case
    // y centres the form.
    for (const Case c : {Case{"400,20,36,600,Y", true}, Case{"400,20,36,600,y", false}}) {
        LauncherSettings s = settings();
        s.form = c.form;
        const TLogoAppForm form(s, moduleFolder);
        EXPECT_EQ(form.size(), QSize(600, 400)) << c.form;
        // Centred means the screen's available centre minus the form's own rect centre, which is
        // (299, 199) for 600x400.
        const QPoint centred = form.screen()->availableGeometry().center() - form.rect().center();
        EXPECT_EQ(form.pos(), c.designed ? QPoint(20, 36) : centred) << c.form;
    }
}

} // namespace
} // namespace tamdesk::launcher::test

namespace tamdesk::launcher::test {
namespace {

// With the installed first-company module from the program folder: the path a new installation
// takes from the first user to the login.
TEST_F(LauncherFixture, FirstStartWithTheInstalledFirstCompanyModule)
{
    makeDataRoot({}, {});
    auto firstUser = answer("FirstUserDlg", [](QWidget* dialog, int) {
        fillAndClick(dialog, {{"UserCode", "BOSS"}, {"UserName", "Boss"}, {"Password", "pw1"}, {"Confirmation", "pw1"}},
                     "OKBtn");
    });
    // If the form is still visible after Ok, the module refused the input. The handler then
    // reports the last message as a failure and closes the form.
    auto company = answer("Ttuvane_frm", [this](QWidget* form, int) {
        fillAndClick(form, {{"Name_edit", "Northern Supplies"}}, "Ok_btn");
        if (form->isVisible()) { // refused: say why, and close it
            ADD_FAILURE() << "the first-company module stayed open: "
                          << (messages().empty() ? std::string() : messages().back().toStdString());
            form->close();
        }
    });
    auto login = answer("PasswordDlg", [](QWidget* dialog, int) { fillAndClick(dialog, {{"Password", "pw1"}}, "OKBtn"); });
    // LAUNCHER_PROGRAM_FOLDER holds the built first-company module, rather than the test probes.
    TLogoAppForm form(settings(), LAUNCHER_PROGRAM_FOLDER);
    form.show();
    form.FormActivate();

    ASSERT_TRUE(form.loggedIn());
    EXPECT_EQ(company->timesRun(), 1);
    EXPECT_EQ(form.link().Link_company, "1");
    EXPECT_EQ(form.link().Link_company_name, "Northern Supplies");
    EXPECT_TRUE(messages().empty());
}

// An installation whose first company is made in French greets in French at every later start
// too: the login dialog shows before the user, and so the user's own language, is known.
// The login dialog is wide enough for its whole title, in the title bar's bold letters beside the
// window's icon and its buttons, in both languages.
TEST_F(LauncherFixture, TheLoginDialogIsWideEnoughForItsTitle)
{
    // The current language belongs to the process-wide manager, so it is saved here and restored
    // after the loop.
    auto& languages = l10n::LanguageManager::instance();
    const int saved = languages.current();
    for (const int language : {l10n::English, l10n::French}) {
        languages.setCurrent(language);
        TPasswordDlg dialog;
        dialog.show();
        QFont bold = dialog.font();
        bold.setBold(true);
        const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
        // The width must fit the title in bold plus four title-bar heights, which leaves room for
        // the icon and the buttons.
        EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * bar)
            << dialog.windowTitle().toStdString();
    }
    languages.setCurrent(saved);
}

TEST_F(LauncherFixture, AFrenchFirstCompanyKeepsTheLoginOfLaterStartsInFrench)
{
    makeDataRoot({}, {});
    auto firstUser = answer("FirstUserDlg", [](QWidget* dialog, int) {
        fillAndClick(dialog, {{"UserCode", "BOSS"}, {"UserName", "Boss"}, {"Password", "pw1"}, {"Confirmation", "pw1"}},
                     "OKBtn");
    });
    auto company = answer("Ttuvane_frm", [](QWidget* form, int) {
        auto* language = form->findChild<QComboBox*>("Language_combo");
        // setCurrentIndex alone does not emit activated, which is the signal for a user's choice,
        // so it is emitted by hand for index 1.
        language->setCurrentIndex(1);
        emit language->activated(1);
        fillAndClick(form, {{"Name_edit", "Fournitures du Nord"}}, "Ok_btn");
    });
    QStringList titles;
    auto login = answer("PasswordDlg", [&titles](QWidget* dialog, int) {
        titles << dialog->windowTitle();
        fillAndClick(dialog, {{"Password", "pw1"}}, "OKBtn");
    });
    // Two starts on the same data root: the company module runs only at the first, and both login
    // dialogs are titled in French.
    for (int start = 0; start < 2; ++start) {
        TLogoAppForm form(settings(), LAUNCHER_PROGRAM_FOLDER);
        form.show();
        form.FormActivate();
        ASSERT_TRUE(form.loggedIn()) << start;
    }
    EXPECT_EQ(company->timesRun(), 1);
    EXPECT_EQ(titles.join(u'|').toStdString(), "Mot de passe|Mot de passe");
}

} // namespace
} // namespace tamdesk::launcher::test
