#pragma once
// The launcher's main form: the menus of every option, the Options, Tools and Help menus and the
// status bar. Its first showing reserves a session, makes sure there is a user and a company, logs
// the user in and links the user's company; every option it starts receives the context held here.
#include "CompanyLink.h"
#include "LauncherSettings.h"
#include "SessionReservation.h"
#include "SystemTables.h"

#include "kit/core/LinkSection.h"
#include "kit/ModuleLoader.h"
#include "kit/UserSecurityManager.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTimer;

namespace tamdesk::kit {
class OptionMenus;
}

namespace tamdesk::launcher {

class ToolsMenu;
namespace desktop {
class TAdvertisement;
class TDesktop;
} // namespace desktop

class TLogoAppForm : public QMainWindow {
public:
    // Modules are started from `moduleFolder` (the program folder unless a test says otherwise).
    explicit TLogoAppForm(LauncherSettings settings, std::filesystem::path moduleFolder = kit::ModuleLoader::programFolder());
    ~TLogoAppForm() override;

    // The first activation's work; later calls do nothing. Runs on the first showing.
    void FormActivate();
    bool loggedIn() const { return loggedIn_; }
    // The run ended before login (login cancelled, no free session, no company).
    bool ended() const { return ended_; }

    const kit::TLinkSection& link() const { return link_; }
    const kit::OptionMenus& optionMenus() const { return *menus_; }

    // Starts an option as a click on its menu item does (rights checked).
    void ExecuteOptionByName(const QString& code);
    void English1Click();
    void French1Click();

    desktop::TDesktop& desktop() const { return *desktop_; }
    // Writes the user's desktop and the window's size and place; a failure keeps the previous one.
    void Save_Desktop();
    // The banner strip, switched from the desktop's popup menu and remembered in the settings.
    void CreateBanner();
    void Bannerads1Click();
    desktop::TAdvertisement* banner() const { return banner_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Permission = std::function<bool(const std::string& code)>;

    void buildMenus();
    void buildStatusBar();
    void recaption();
    void FormCreate();
    // Reads the printers into the Printer menu and picks the default one, once: before the first
    // option that may print (the first company's module, or any option after the login), since
    // asking the print system for its printers is no part of reaching the login.
    void fillPrinters();

    // First activation.
    void firstActivation();
    void startRun(); // the first activation's steps: session, first user, first company, login, link
    // Hands the installed catalogue's indexes to the engine and gives them to the data root, once:
    // after the login, or before the first-company module when that runs first. Checking the data
    // root's tables against the catalogue is no part of reaching the login.
    void giveInstalledIndexes();
    bool askFirstUser();
    std::optional<UserRow> login();
    void endRun();
    void SetMenuSecurity();
    void Load_applications();
    void Set_up_link();
    void rebuildCompanyMenu();
    // The companies as they stand when the list is shown: another workstation may have added or
    // deleted one since.
    void companyMenuShown();
    void tickCompany(int company);
    void selectUserPrinter();
    void Set_Desktop();
    void buildDesktop();
    void captionBannerItem();

    // Options and their modules.
    void startOption(const QString& code, const Permission& permitted);
    void afterModule(const std::string& code);
    void startToolsEntry(const ToolEntry& entry);
    void Internationalize();
    void setWelcomeCaption();
    void Load_database_menu();

    // The session and company locks of a data root on a data server, which live on the launcher's
    // connection to it (TLogoAppForm_Server.cpp). When the server ended that connection or it was
    // cut off, noticed at the next use of the server and within seconds by the watch, the launcher
    // connects again and takes its session and its company again; when another launcher took the
    // session meanwhile the run ends, when the company was taken its link ends, each with a message.
    enum class ServerLocks { Held, Unreachable, SessionTaken };
    void watchServer();
    ServerLocks keepServerLocks();
    // Before a use of the server: false, with a message, when the launcher cannot go on now.
    bool serverLocksForUse();
    void endCompanyLink();

    void CompanyClick(int position);
    void PrinterClick(int index);
    void OpendataClick(int position);
    void switchLanguage(int languageId);
    void setLanguage(int languageId);
    void ShowStatusInfo();
    void showCompanyAndPrinter();
    void HelpClick();
    void About();

    LauncherSettings settings_;
    kit::TLinkSection link_;
    kit::ModuleLoader loader_;
    kit::TUserSecurityManager rights_;

    db::Owner owner_;
    std::unique_ptr<db::Database> root_;
    std::unique_ptr<SessionReservation> session_;
    std::unique_ptr<CompanyLink> company_;
    std::optional<UserRow> user_;
    std::vector<int> companyCodes_;
    std::vector<ToolEntry> toolRows_;
    QStringList printers_;
    int printerIndex_ = -1;
    bool printersFilled_ = false;
    std::vector<int> trackerAccounts_;
    QString trackerDatabase_;

    std::unique_ptr<kit::OptionMenus> menus_;
    std::unique_ptr<ToolsMenu> tools_;
    QMenu* options_ = nullptr;
    QMenu* companyMenu_ = nullptr;
    QMenu* printerMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QMenu* desktopMenu_ = nullptr;
    QAction* english_ = nullptr;
    QAction* french_ = nullptr;
    QAction* changeProperties_ = nullptr;
    QAction* addShortcut_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* help_ = nullptr;
    QAction* helpTopics_ = nullptr;
    QAction* about_ = nullptr;
    QAction* quit_ = nullptr;
    std::array<QLabel*, 4> panels_{};
    desktop::TDesktop* desktop_ = nullptr;
    desktop::TAdvertisement* banner_ = nullptr;

    bool activated_ = false;
    bool indexesGiven_ = false;
    bool loggedIn_ = false;
    bool standardDesktop_ = false;
    bool ended_ = false;

    QTimer* serverWatch_ = nullptr;
    std::optional<int> lostSession_;
    std::optional<int> lostCompany_;
    bool recovering_ = false;
    QString unreachableDetails_; // what the server or its client library said at the last try
    bool moduleRunning_ = false;
    bool endAfterModule_ = false;
};

} // namespace tamdesk::launcher
