// The main form's first activation: session, first user, first company, login and company link.
#include "TLogoAppForm.h"

#include "ServerMessages.h"
#include "ToolsMenu.h"
#include "desktop/TDesktop.h"
#include "forms/TFirstUserDlg.h"
#include "forms/TPasswordDlg.h"
#include "forms/TTipsDlg.h"
#include "kit/CompanyPasswordDialog.h"
#include "kit/OptionMenus.h"

#include "companydb/DataRootStorage.h"
#include "companydb/FirstUser.h"
#include "companydb/InstalledIndexes.h"
#include "core/Error.h"
#include "db/CatalogueIndexes.h"
#include "db/Storage.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QActionGroup>
#include <QMenu>
#include <QSet>
#include <QStatusBar>

#include <algorithm>

namespace tamdesk::launcher {

using kit::OptionMenus;

namespace {

const l10n::Text noFreeSession{
    "No session is free: the greatest number of workstations allowed are already using this data. "
    "The program will end.",
    "Aucune session n'est libre : le nombre maximal de postes utilise déjà ces données. "
    "Le programme va se terminer."};
const l10n::Text noDataRoot{
    "The folder %1 holds no data. An installation creates it with: tamdesk-dataroot create %1",
    "Le dossier %1 ne contient aucune donnée. Une installation le crée avec : tamdesk-dataroot create %1"};
const l10n::Text noDataRootOnServer{
    "The data server holds no data for %1. An installation makes it there with: tamdesk-dataroot create %1 "
    "--server followed by the server's connection string",
    "Le serveur de données ne contient aucune donnée pour %1. Une installation les y crée avec : "
    "tamdesk-dataroot create %1 --server suivi de la chaîne de connexion du serveur"};
const l10n::Text companyNotLinked{
    "The folder of company %1 cannot be opened, so no company is linked. Choose another company "
    "in Options > Company.",
    "Le dossier de la compagnie %1 ne peut pas être ouvert; aucune compagnie n'est liée. Choisissez "
    "une autre compagnie dans Options > Compagnie."};
const l10n::Text companyNotLinkedOnServer{
    "Company %1 cannot be opened on the data server, so no company is linked. Choose another company "
    "in Options > Company.",
    "La compagnie %1 ne peut pas être ouverte sur le serveur de données; aucune compagnie n'est liée. "
    "Choisissez une autre compagnie dans Options > Compagnie."};

// What is true of the data root's storage: a folder, or schemas on the data server.
const l10n::Text& onStorage(const std::filesystem::path& dataRoot, const l10n::Text& inFolder,
                            const l10n::Text& onServer)
{
    return db::serverOf(dataRoot) ? onServer : inFolder;
}
const l10n::Text noCompany{"No company has been created. The program will end.",
                           "Aucune compagnie n'a été créée. Le programme va se terminer."};

// Failed logins after the second wait a little longer each time, up to five seconds: the next try
// is refused until the wait is over, with the windows still painting.
std::chrono::milliseconds waitAfter(int failures)
{
    return std::chrono::seconds(std::clamp(failures - 2, 0, 5));
}

} // namespace

void TLogoAppForm::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    if (!ui::guarded([this] { firstActivation(); }) && !loggedIn_)
        endRun();
}

void TLogoAppForm::endRun()
{
    ended_ = true;
    close();
}

void TLogoAppForm::firstActivation()
{
    try {
        startRun();
    } catch (const db::EDBEngineError& e) {
        // A data server restarting or out of reach, or lost before the login was through: one
        // sentence in the start language, with what the client library said under it.
        if (loggedIn_ || !(e.is(db::ErrorCode::StorageFailure) || e.is(db::ErrorCode::ConnectionLost))
            || !db::serverOf(settings_.dataDir.toStdString()))
            throw;
        ui::showMessage(withDetails(serverUnreachableAtStart(), serverDetails(e)));
        endRun();
    }
}

void TLogoAppForm::startRun()
{
    // A refused connection string shows its message and ends the run, as a missing data root does.
    companydb::useDataRootStorage(settings_.dataDir.toStdString(), settings_.dataServer.toStdString());
    root_ = std::make_unique<db::Database>(owner_, settings_.dataDir.toStdString());
    if (!db::Database::exists(root_->path())) {
        ui::showMessage(onStorage(root_->path(), noDataRoot, noDataRootOnServer)().arg(settings_.dataDir));
        return endRun();
    }
    root_->open();
    try {
        session_ = std::make_unique<SessionReservation>(*root_);
    } catch (const NoFreeSession&) {
        ui::showMessage(noFreeSession());
        endRun();
        return;
    }
    link_.Link_session = session_->sessionId();

    if (!hasUsers(*root_) && !askFirstUser())
        return endRun();
    if (readCompanies(*root_).empty()) {
        // The first-company module is the one option that runs before a login.
        giveInstalledIndexes();
        fillPrinters();
        startOption(QStringLiteral("tuvane"), [](const std::string& code) { return code == "tuvane"; });
        if (readCompanies(*root_).empty()) {
            ui::showMessage(noCompany());
            return endRun();
        }
    }

    user_ = login();
    if (!user_)
        return endRun();
    // An administrator of the data server tells whose connections are whose.
    db::nameServerConnectionsFor(user_->code);
    giveInstalledIndexes();
    fillPrinters();
    // 0 keeps the start-up language; so does an id of no installed language.
    if (user_->language == l10n::English || user_->language == l10n::French)
        setLanguage(user_->language);
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    statusBar()->show();
    if (settings_.tipsShown()) {
        TTipsDlg tips(this);
        tips.exec();
        if (tips.doNotShowAgain())
            DisableTips();
    }
    SetMenuSecurity();
    Load_applications();
    Set_up_link();
    Internationalize();
    selectUserPrinter();
    loggedIn_ = true;
    // The standard desktop replaces the kept one at exit, so it counts as a change.
    if (standardDesktop_)
        desktop_->markChanged();
    else
        Set_Desktop();
    showCompanyAndPrinter();
    setWelcomeCaption();
    if (settings_.trackerShown())
        Load_database_menu();
    watchServer();
}

void TLogoAppForm::giveInstalledIndexes()
{
    if (indexesGiven_)
        return;
    indexesGiven_ = true;
    // Every folder opened from here on (the linked company, the modules' folders) gets them at its
    // first opening; the data root, already open, gets them now.
    companydb::useInstalledIndexes();
    db::giveCatalogueIndexes(*root_);
}

bool TLogoAppForm::askFirstUser()
{
    TFirstUserDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    companydb::addFirstUser(root_->path(), {dialog.code().toStdString(), dialog.name().toStdString(),
                                            dialog.password().toStdString(), link_.Link_language, 1});
    return true;
}

std::optional<UserRow> TLogoAppForm::login()
{
    TPasswordDlg dialog(this);
    for (int failures = 0;; ++failures) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (auto user = findUserByPassword(*root_, dialog.password().toStdString())) {
            dialog.clearPassword();
            standardDesktop_ = dialog.standardDesktop();
            return user;
        }
        dialog.holdOk(waitAfter(failures + 1));
    }
}

void TLogoAppForm::SetMenuSecurity()
{
    rights_.setRights(user_->security);
    menus_->markRights(rights_, {kitcore::GeneralLedger, kitcore::AccountsReceivable, kitcore::AccountsPayable,
                                 kitcore::SystemManager, kitcore::Invoicing, kitcore::Payroll, kitcore::Tracker});
}

void TLogoAppForm::Load_applications()
{
    QSet<QString> taken;
    for (const QObject* child : findChildren<QObject*>())
        if (!child->objectName().isEmpty())
            taken.insert(child->objectName().toLower());
    toolRows_ = readToolEntries(*root_);
    tools_->Load_applications(toolRows_, link_.Link_language, taken);
}

void TLogoAppForm::Set_up_link()
{
    rebuildCompanyMenu();
    link_.Link_user = user_->name.toStdString();
    link_.Link_reserved8 = user_->code; // QuickLink finds the user's rights by it
    link_.Link_detail = user_->detail;
    ShowStatusInfo();
    company_ = std::make_unique<CompanyLink>(owner_, root_->path());
    link_.Link_company.clear();
    link_.Link_company_name.clear();
    try {
        company_->link(user_->company);
    } catch (const std::exception&) {
        // The user can still reach the options that mend this and link another company.
        tickCompany(0);
        menus_->disableCompanyOptions();
        ui::showMessage(onStorage(root_->path(), companyNotLinked, companyNotLinkedOnServer)().arg(user_->company));
        return;
    }
    link_.Link_company = std::to_string(user_->company);
    for (const CompanyRow& row : readCompanies(*root_))
        if (row.code == user_->company)
            link_.Link_company_name = row.name.toStdString();
    tickCompany(user_->company);
}

void TLogoAppForm::rebuildCompanyMenu()
{
    const std::vector<CompanyRow> rows = readCompanies(*root_);
    qDeleteAll(companyMenu_->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    companyMenu_->clear();
    companyCodes_.clear();
    auto* group = new QActionGroup(companyMenu_);
    for (int i = 0; i < int(rows.size()); ++i) {
        companyCodes_.push_back(rows[i].code);
        QAction* item = companyMenu_->addAction(rows[i].name);
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { ui::guarded([&] { CompanyClick(i); }); });
    }
}

void TLogoAppForm::companyMenuShown()
{
    if (!user_ || !root_ || !root_->isOpen())
        return;
    try {
        rebuildCompanyMenu();
    } catch (const db::EDBEngineError&) {
        // Shown as last read; choosing one says what became of the server.
        return;
    }
    tickCompany(company_ ? company_->company().value_or(0) : 0);
}

void TLogoAppForm::tickCompany(int company)
{
    const QList<QAction*> items = companyMenu_->actions();
    for (int i = 0; i < items.size() && i < int(companyCodes_.size()); ++i)
        items[i]->setChecked(companyCodes_[i] == company);
}

void TLogoAppForm::CompanyClick(int position)
{
    // The company is the one at the item's position, so that two companies of one name can both
    // be chosen.
    if (!serverLocksForUse())
        return tickCompany(company_->company().value_or(0));
    const std::optional<int> linked = company_->company();
    const int previous = linked.value_or(0);
    const auto rows = readCompanies(*root_);
    const auto chosen = std::find_if(rows.begin(), rows.end(),
                                     [&](const CompanyRow& row) { return row.code == companyCodes_.at(position); });
    if (chosen == rows.end())
        return tickCompany(previous);
    if (!kit::askCompanyPassword(this, chosen->passwordHash, chosen->code, user_->company))
        return tickCompany(previous);
    try {
        company_->link(chosen->code);
    } catch (...) {
        tickCompany(previous);
        throw;
    }
    link_.Link_company = std::to_string(chosen->code);
    link_.Link_company_name = chosen->name.toStdString();
    tickCompany(chosen->code);
    if (!linked)
        SetMenuSecurity(); // the options that need a company come back as the user's rights say
    desktop_->companyChanged();
    showCompanyAndPrinter();
    if (settings_.trackerShown())
        Load_database_menu();
}

void TLogoAppForm::selectUserPrinter()
{
    const int index = int(printers_.indexOf(user_->printer));
    if (!user_->printer.isEmpty() && index >= 0)
        PrinterClick(index);
}

} // namespace tamdesk::launcher
