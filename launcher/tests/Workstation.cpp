// Another workstation for the tests of several machines on one data server: a launcher of its own
// home (the settings that XDG_CONFIG_HOME names: its data drive and data server), logged in with
// the password given, linked to the company of its settings, with a module of it holding the first
// record of TABLE in edit until the process is killed. Prints "session N" once logged in and
// linked, then "editing" once the record is held, or "error TEXT".
//
//   launcher_workstation MODULE_FOLDER PASSWORD TABLE
#include "app/LauncherSettings.h"
#include "app/TLogoAppForm.h"
#include "kit/ModuleLoader.h"

#include "companydb/Paths.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <exception>

#include <unistd.h>

using namespace tamdesk;

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    QApplication application(argc, argv);
    const QString password = QString::fromLocal8Bit(argv[2]);
    try {
        const ui::WindowShownHook login("PasswordDlg", [&](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("Password")->setText(password);
            dialog->findChild<QAbstractButton*>("OKBtn")->click();
        });
        launcher::LauncherSettings settings = launcher::GetRegistry();
        settings.showtips = "N";
        settings.programDir = QString::fromStdString(kit::ModuleLoader::programFolder().string()); // its wallpaper
        launcher::TLogoAppForm form(settings, argv[1]);
        form.show();
        form.FormActivate();
        if (!form.loggedIn() || form.link().Link_company.empty()) {
            say("error not logged in");
            return 1;
        }
        say("session " + std::to_string(form.link().Link_session));

        db::Owner module;
        db::Database company(module, companydb::companyFolder(form.link().Link_data_dir,
                                                              std::stoi(form.link().Link_company)));
        company.open();
        db::Dataset rows(company);
        rows.setTableName(argv[3]);
        rows.open();
        rows.first();
        rows.edit();
        say("editing");
        for (;;)
            ::pause();
    } catch (const std::exception& e) {
        say(std::string("error ") + e.what());
        return 1;
    }
}
