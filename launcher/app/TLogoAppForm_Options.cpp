// Starting options: menu items, quick items, shortcuts and Tools entries, through the kit's module
// loader, with the user's right checked on every path; and the tracker's database list.
#include "TLogoAppForm.h"

#include "LauncherMessages.h"

#include "kit/OptionMenus.h"
#include "kit/ProgramStarter.h"
#include "kit/core/OptionCodeRules.h"
#include "kit/core/OptionRights.h"

#include "companydb/Schema.h"
#include "db/Dataset.h"
#include "l10n/Language.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QActionGroup>
#include <QMenu>

namespace tamdesk::launcher {

using kit::OptionMenus;
using kitcore::mayStartOption;
using kitcore::mayStartToolsEntry;
using kitcore::readOptionCode;
using kitcore::needsTrackerDatabase;
using kitcore::needsCompany;
using kitcore::OptionRequest;

namespace {

const l10n::Text selectDatabase{"You must select a database before entering an option.",
                                "Vous devez choisir une base de donnée avant d'entrer dans une option."};

const l10n::Text noCompanyLinked{"No company is linked. Choose a company in Options > Company.",
                                 "Aucune compagnie n'est liée. Choisissez une compagnie dans Options > Compagnie."};

} // namespace

// The menu path's check: the user must be logged in and their rights must allow the option code
// that readOptionCode resolves from the name.
void TLogoAppForm::ExecuteOptionByName(const QString& code)
{
    startOption(code, [this](const std::string& option) { return loggedIn_ && mayStartOption(rights_.userRights(), option); });
}

// The steps run in order and any refusal returns early: server locks, tracker database, permission
// on the resolved code, company, then the module run and the clean-up after it.
void TLogoAppForm::startOption(const QString& name, const Permission& permitted)
{
    // A module connects on its own: the launcher's session and company must be held first.
    if (!serverLocksForUse())
        return;
    const std::string raw = name.toStdString();
    if (needsTrackerDatabase(raw)) {
        // Options that need the tracker database take the account chosen in the database menu;
        // with none chosen nothing starts.
        if (trackerDatabase_.isEmpty()) {
            ui::showMessage(selectDatabase());
            return;
        }
        // Link_parameter carries the account number to the module; each later refusal and the
        // clean-up after the run clear it so no other option inherits it.
        link_.Link_parameter = trackerDatabase_.toStdString();
    }
    const OptionRequest request = readOptionCode(raw);
    if (!permitted(request.code)) {
        link_.Link_parameter.clear();
        ui::showMessage(noAccess());
        return;
    }
    if (needsCompany(request.code) && !(company_ && company_->company())) {
        link_.Link_parameter.clear();
        ui::showMessage(noCompanyLinked());
        return;
    }
    repaint();
    moduleRunning_ = true;
    // moduleRunning_ is true only while loader_.run is in progress; the guard's destructor clears
    // it even when run throws, so a session found taken meanwhile sets endAfterModule_ instead of
    // ending at once.
    const kit::LaunchResult result = [&] {
        const struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{moduleRunning_};
        return loader_.run(request.code, link_);
    }();
    // When the session was taken during the module, the run ends here and the clean-up below is
    // skipped.
    if (endAfterModule_)
        return endRun();
    // The module may have installed its own handler; none stays once it has returned.
    ui::setExceptionHandler({});
    link_.Link_parameter.clear();
    if (!result.message.empty())
        ui::showMessage(QString::fromStdString(result.message));
    if (request.code != "tuvane")
        afterModule(request.code);
}

void TLogoAppForm::afterModule(const std::string& code)
{
    // Both language items are ticked again from Link_language as the module left it.
    english_->setChecked(link_.Link_language == l10n::English);
    french_->setChecked(link_.Link_language != l10n::English);
    // Only VROSK is compared without regard to case; the other codes must match exactly.
    if (QString::fromStdString(code).toUpper() == QLatin1String("VROSK")) {
        rebuildCompanyMenu();
        tickCompany(company_ ? company_->company().value_or(0) : 0);
    }
    if (code == "svcreate")
        Load_database_menu();
    if (code == "hx42") {
        settings_.intl = readInternationalSwitch();
        Internationalize();
    }
    setWelcomeCaption();
}

void TLogoAppForm::startToolsEntry(const ToolEntry& entry)
{
    // A library is checked by the option code it resolves to ("kv44p" starts kv44).
    const std::string security = entry.security.toStdString();
    const auto permitted = [&](const std::string& code) { return loggedIn_ && mayStartToolsEntry(rights_.userRights(), code, security); };
    if (entry.library)
        return startOption(entry.program, permitted);
    if (!permitted(entry.program.toStdString())) {
        ui::showMessage(noAccess());
        return;
    }
    const kit::ProgramStart start = kit::startToolsProgram(entry.program, entry.directory, settings_.programDir);
    if (!start.started)
        ui::showMessage(start.message);
}

void TLogoAppForm::Load_database_menu()
{
    trackerAccounts_.clear();
    QMenu* open = menus_->item(QStringLiteral("svopen"))->menu();
    // QMenu::clear removes the actions but not the action groups, which are children of the menu;
    // they are deleted first so each rebuild leaves one group.
    qDeleteAll(open->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    open->clear();
    trackerDatabase_.clear();
    if (!company_ || !company_->company())
        return;
    db::Database company(owner_, company_->folder());
    company.open();
    // The svdb table is created when missing, so a new company opens with an empty list.
    if (!company.catalogue().exists("svdb.db"))
        company.catalogue().create(companydb::Schema::installed().table("svdb"));
    db::Dataset svdb(company);
    svdb.setTableName("svdb.db");
    svdb.open();
    auto* group = new QActionGroup(open);
    for (svdb.first(); !svdb.eof(); svdb.next()) {
        // The position is read before the push, so the third row gets 2 and indexes its own
        // account and its own action.
        const int position = int(trackerAccounts_.size());
        trackerAccounts_.push_back(int(svdb["Svdb_account"].asInteger()));
        QAction* item = open->addAction(QString::fromStdString(svdb["Svdb_name"].asText()));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, position] { ui::guarded([&] { OpendataClick(position); }); });
    }
}

void TLogoAppForm::OpendataClick(int position)
{
    // at() throws on a position outside the list; the positions agree with the menu's actions
    // because both were filled in the same loop.
    trackerDatabase_ = QString::number(trackerAccounts_.at(position));
    const QList<QAction*> items = menus_->item(QStringLiteral("svopen"))->menu()->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == position);
}

} // namespace tamdesk::launcher
