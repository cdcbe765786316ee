/*
 * Sets up a throwaway installation for launcher tests and drives the launcher through it. The
 * constructor points the data-drive setting at a temporary folder and copies the wallpaper into
 * its bin folder. The helpers then create the data root, edit its tables through datasets, and
 * start a launcher whose password dialog is answered by window-shown hooks. Afterwards they read
 * what test modules recorded. editTable, setRights and addCompany all work on dataRoot, so they
 * expect makeDataRoot to have created it first.
 */
#include "LauncherFixture.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "kit/UserSecurityManager.h"
#include "companydb/CompanyCreation.h"
#include "companydb/PasswordHash.h"
#include "settings/Settings.h"

#include "DataRoot.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <dlfcn.h>

namespace tamdesk::launcher::test {

// dataRoot is built from dir, which is declared before it in the class and so is constructed
// first.
LauncherFixture::LauncherFixture() : dataRoot(dir / "tamdesk" / "data")
{
    kit::test::guiApp();
    companydb::lowerPasswordHashCostForTests();
    // The installation's data drive, as the modules read it too.
    std::filesystem::create_directories(dataRoot.parent_path());
    settings::write(settings::keys::datadrive, QString::fromStdString(dir.path().string()));
    // The program folder holds the installation's wallpaper, as an installed one does.
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::copy_file(std::filesystem::path(LAUNCHER_PROGRAM_FOLDER) / "Exec32.bmp", dir / "bin" / "Exec32.bmp");
}

LauncherFixture::~LauncherFixture() = default;

void LauncherFixture::makeDataRoot(const std::vector<QString>& args, const QString& password)
{
    // The password reaches the tool as one line of its input, hence the appended newline.
    tamdesk::test::createDataRoot(dataRoot, QStringList(args.begin(), args.end()), password.toUtf8() + "\n");
}

LauncherSettings LauncherFixture::settings() const
{
    LauncherSettings s = GetRegistry();
    s.programDir = QString::fromStdString((dir / "bin").string()); // the wallpaper, no help files
    s.showtips = "N";
    return s;
}

std::unique_ptr<TLogoAppForm> LauncherFixture::startLauncher(std::vector<QString> passwords)
{
    auto form = std::make_unique<TLogoAppForm>(settings(), moduleFolder);
    // The hook lives only in this local, so it answers dialogs shown up to the return below and
    // none after. With passwords {"bad", "secret"}, the first showing gets "bad", the second
    // "secret", and a third gets Cancel.
    auto login = answer("PasswordDlg", [passwords](QWidget* dialog, int time) {
        if (time < int(passwords.size()))
            fillAndClick(dialog, {{"Password", passwords[time]}}, "OKBtn");
        else
            fillAndClick(dialog, {}, "CancelBtn");
    });
    form->show();
    // Called directly, so the first activation happens while the hook above is still alive.
    form->FormActivate();
    return form;
}

std::unique_ptr<ui::WindowShownHook> LauncherFixture::answer(const QString& dialog, std::function<void(QWidget*, int)> action)
{
    // The count sits behind a shared pointer, so every copy of the lambda made by std::function
    // advances the same counter, starting at 0.
    auto counter = std::make_shared<int>(0);
    return std::make_unique<ui::WindowShownHook>(dialog, [action, counter](QWidget* window) { action(window, (*counter)++); });
}

void fillAndClick(QWidget* window, std::initializer_list<std::pair<const char*, QString>> edits, const char* button)
{
    for (const auto& [name, text] : edits) {
        auto* edit = window->findChild<QLineEdit*>(name);
        // ASSERT_TRUE returns only from this function, so a missing edit stops the filling and no
        // button is clicked.
        ASSERT_TRUE(edit) << name;
        edit->setText(text);
    }
    auto* clicked = window->findChild<QAbstractButton*>(button);
    ASSERT_TRUE(clicked) << button;
    clicked->click();
}

void LauncherFixture::editTable(const std::string& table, const std::function<void(db::Dataset&)>& body)
{
    db::Owner owner;
    db::Database root(owner, dataRoot);
    root.open();
    db::Dataset rows(root);
    rows.setTableName(table);
    rows.open();
    body(rows);
}

void LauncherFixture::setRights(const std::string& userCode, std::initializer_list<int> bits)
{
    // Bits are packed least-significant first: bit 226 lands in byte 28 with mask 1 << 2 = 4, and
    // every bit not listed stays clear.
    db::Bytes rights(kit::TUserSecurityManager::RightsSize, 0);
    for (const int bit : bits)
        rights[bit / 8] |= std::uint8_t(1u << (bit % 8));
    editTable("user.db", [&](db::Dataset& users) {
        // A failed assertion here leaves the lambda only, so the row is not edited.
        ASSERT_TRUE(users.findKey({db::Value(userCode)}));
        users.edit();
        users["User_security"].setAsBytes(rights);
        users.post();
    });
}

void LauncherFixture::addCompany(int number, const std::string& name, const std::string& password)
{
    companydb::createCompany(dataRoot, {number, name, 10, false});
    // An empty password leaves the new company as createCompany made it.
    if (password.empty())
        return;
    editTable("comp.DB", [&](db::Dataset& companies) {
        ASSERT_TRUE(companies.findKey({db::Value(number)}));
        companies.edit();
        // The column holds the hash of the password, not the password itself.
        companies["Comp_Passwd"].setAsText(companydb::hashPassword(password));
        companies.post();
    });
}

ModuleProbe LauncherFixture::probe(const std::string& library)
{
    const std::string file = (moduleFolder / (library + ".so")).string();
    // RTLD_NOLOAD never loads the library; it yields a handle only if the launcher already loaded
    // it. Otherwise the default ModuleProbe is returned.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return {};
    using Probe = const ModuleProbe& (*)();
    const auto read = reinterpret_cast<Probe>(::dlsym(handle, "LauncherProbe"));
    // The probe is copied out before dlclose gives back the reference dlopen took.
    ModuleProbe seen = read();
    ::dlclose(handle);
    return seen;
}

std::vector<QString> LauncherFixture::messages() const
{
    std::vector<QString> texts;
    for (const ui::DialogRequest& request : responder.requests())
        texts.push_back(request.text);
    return texts;
}

} // namespace tamdesk::launcher::test
