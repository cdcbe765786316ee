/*
 * Builds the launcher's main window in a fixed order: menus, status bar, desktop, then the
 * settings applied in FormCreate. recaption relies on every menu pointer and the desktop already
 * existing. State the handlers share lives in link_, the context block given to options. Language,
 * folders, printer index and company name are written there and read back for the status bar, the
 * help file and the title. Menu handlers other than Exit run inside ui::guarded. The first
 * activation waits for a zero timer after the first showing, and printers are read lazily, once.
 */
#include "TLogoAppForm.h"
#include "settings/Flag.h"

#include "LauncherMessages.h"
#include "ToolsMenu.h"
#include "desktop/TDesktop.h"
#include "desktop/WindowPlacement.h"
#include "forms/TAboutBox.h"
#include "kit/EntryRule.h"
#include "kit/OptionMenus.h"

#include "kit/Version.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "l10n/WelcomeCaption.h"
#include "settings/Keys.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace tamdesk::launcher {

using kit::OptionMenus;

namespace {

// Runs a menu handler inside the guard, so that nothing unwinds through Qt.
template <class Handler>
auto guardedSlot(Handler handler)
{
    // The handler is captured by value, so each connection keeps its own copy.
    return [handler] { ui::guarded(handler); };
}

QMenu* addNamedMenu(QMenu* parent, const char* name)
{
    // The menu is created with an empty title, and recaption later sets its text in the current
    // language. The object name goes on both the menu and its menu action. These names count as
    // taken when Load_applications gathers every child's name for the Tools entries.
    QMenu* menu = parent->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* addNamedAction(QMenu* parent, const char* name)
{
    QAction* action = parent->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

TLogoAppForm::TLogoAppForm(LauncherSettings settings, std::filesystem::path moduleFolder)
    : settings_(std::move(settings)), loader_(std::move(moduleFolder))
{
    // The program starts here: its own dialogs, from the first one, take typing as every module
    // window does.
    kit::keepEntryRule();
    setObjectName(QStringLiteral("LogoAppForm"));
    // Order matters. buildDesktop connects to changeProperties_ and addShortcut_, which buildMenus
    // creates, and FormCreate uses menus_, panels_ and desktop_.
    buildMenus();
    buildStatusBar();
    buildDesktop();
    // recaption is handed to the language manager to call. It touches every menu and the desktop,
    // all of which exist by this point.
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
    FormCreate();
}

TLogoAppForm::~TLogoAppForm()
{
    // The desktop's lists hold the company's tables through this form's owner: they go first.
    delete desktop_;
}

void TLogoAppForm::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // The menu bar is shown inside the window, not as a platform menu bar.
    bar->setNativeMenuBar(false);
    // OptionMenus calls back with an option's name. The call goes through ExecuteOptionByName, so
    // the user's rights are checked as for a click.
    menus_ = std::make_unique<OptionMenus>(bar, [this](const QString& name) {
        ui::guarded([&] { ExecuteOptionByName(name); });
    });

    options_ = bar->addMenu(QString());
    options_->setObjectName(QStringLiteral("Settings1"));
    options_->menuAction()->setObjectName(QStringLiteral("Settings1"));
    companyMenu_ = addNamedMenu(options_, "Changecompanies1");
    // The company list is rebuilt each time the menu opens, from comp.DB as it stands then.
    connect(companyMenu_, &QMenu::aboutToShow, this, [this] { companyMenuShown(); });
    printerMenu_ = addNamedMenu(options_, "Selectprinter1");
    languageMenu_ = addNamedMenu(options_, "Language1");
    english_ = addNamedAction(languageMenu_, "English1");
    french_ = addNamedAction(languageMenu_, "French1");
    // Both items are checkable, and setLanguage ticks exactly one: English for the English id,
    // French for any other id.
    english_->setCheckable(true);
    french_->setCheckable(true);
    connect(english_, &QAction::triggered, this, guardedSlot([this] { English1Click(); }));
    connect(french_, &QAction::triggered, this, guardedSlot([this] { French1Click(); }));
    desktopMenu_ = addNamedMenu(options_, "Desktop1");
    changeProperties_ = addNamedAction(desktopMenu_, "Changeproperties1");
    addShortcut_ = addNamedAction(desktopMenu_, "Addshortcut1");

    toolsMenu_ = bar->addMenu(QString());
    toolsMenu_->setObjectName(QStringLiteral("Addons1"));
    toolsMenu_->menuAction()->setObjectName(QStringLiteral("Addons1"));
    tools_ = std::make_unique<ToolsMenu>(toolsMenu_, *menus_, [this](const ToolEntry& entry) {
        ui::guarded([&] { startToolsEntry(entry); });
    });

    help_ = bar->addMenu(QString());
    help_->setObjectName(QStringLiteral("Help1"));
    help_->menuAction()->setObjectName(QStringLiteral("Help1"));
    helpTopics_ = addNamedAction(help_, "Helptopics1");
    about_ = addNamedAction(help_, "About1");
    connect(helpTopics_, &QAction::triggered, this, guardedSlot([this] { HelpClick(); }));
    connect(about_, &QAction::triggered, this, guardedSlot([this] { About(); }));

    quit_ = bar->addAction(QString());
    quit_->setObjectName(QStringLiteral("Quit1"));
    // Exit closes the window directly, so closeEvent decides whether the desktop is saved.
    connect(quit_, &QAction::triggered, this, &QWidget::close);
}

void TLogoAppForm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Minimum widths of the four panels. Panel 0 shows the company, panel 1 the printer and panel
    // 3 the version.
    const int widths[] = {250, 250, 100, 150};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        bar->addWidget(panels_[i]);
    }
    panels_[3]->setText(QStringLiteral("Version "));
    // The status bar stays hidden until the login shows it.
    bar->hide();
}

void TLogoAppForm::recaption()
{
    const int language = l10n::currentLanguage();
    menus_->recaption(language);
    options_->setTitle(l10n::text("Options", "Options"));
    companyMenu_->setTitle(l10n::text("Company", "Compagnie"));
    printerMenu_->setTitle(l10n::text("Printer", "Imprimante"));
    languageMenu_->setTitle(l10n::text("Language", "Langue"));
    english_->setText(QStringLiteral("English"));
    french_->setText(QStringLiteral("Français"));
    desktopMenu_->setTitle(l10n::text("Desktop", "Bureau"));
    changeProperties_->setText(l10n::text("Change properties", "Changer propriétés"));
    addShortcut_->setText(l10n::text("Add shortcut", "Ajouter raccourci"));
    toolsMenu_->setTitle(l10n::text("Tools", "Outils"));
    help_->setTitle(l10n::text("Help", "Aide"));
    helpTopics_->setText(l10n::text("Help topics", "Liste de A à Z"));
    about_->setText(l10n::text("About", "A propos"));
    quit_->setText(l10n::text("Exit", "Quitter"));
    // The desktop and the banner item are recaptioned after the menus. captionBannerItem needs
    // desktop_ to be built.
    desktop_->recaption();
    captionBannerItem();
}

void TLogoAppForm::FormCreate()
{
    // A screen exactly 640 pixels wide starts the window maximized.
    if (const QScreen* screen = this->screen(); screen && screen->geometry().width() == 640)
        setWindowState(Qt::WindowMaximized);
    // link_ starts with no parameter, and with the customer, language and folders taken from the
    // settings. toStdString converts each one to UTF-8.
    link_.Link_parameter.clear();
    link_.Link_customer = settings_.customer.toStdString();
    link_.Link_language = settings_.language;
    link_.Link_program_dir = settings_.programDir.toStdString();
    link_.Link_data_dir = settings_.dataDir.toStdString();
    // The Payroll and Tracker menus are hidden, not removed, when their settings say so.
    menus_->menu(kitcore::Payroll)->menuAction()->setVisible(settings_.payrollShown());
    menus_->menu(kitcore::Tracker)->menuAction()->setVisible(settings_.trackerShown());
    setLanguage(settings_.language);
    // The installation's picture covers the desktop until a kept desktop or the user changes it.
    if (!desktop_->loadWallpaper(QDir(settings_.programDir).filePath(QStringLiteral("Exec32.bmp"))))
        ui::showMessage(cannotLoadImage());
    // Captions are swapped only for an international installation.
    Internationalize();
    // "Form" holds height, left, top, width and the flag that keeps the kept position; a value
    // that cannot be read gives the designed one.
    const QRect kept = desktop::readFormValue(settings_.form)
                           .value_or(*desktop::readFormValue(settings::keys::Form.defaultValue()));
    // Only the size comes from the kept value here. The kept place is used only when the
    // keep-position flag is on.
    resize(kept.size());
    QList<QRect> screens;
    // availableGeometry leaves out task bars, so placement works within each screen's usable area.
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // Without the flag, the window is centred on its own screen: the screen's centre minus
    // rect().center() gives the top-left. For example, a 1000×700 window on a 1920×1040 area lands
    // at 460,170, since 959−499 = 460 and 519−349 = 170.
    if (settings_.keepsDesignedPosition())
        move(desktop::placeOnScreens(kept, screens).topLeft());
    else if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The banner starts with the form only when bannerads is on. captionBannerItem then labels the
    // popup item to match.
    if (settings::isOn(settings_.bannerads))
        CreateBanner();
    captionBannerItem();
}

void TLogoAppForm::fillPrinters()
{
    // The flag is set before the print system is asked. A second call, from the first-company path
    // and then from the login, therefore never adds the printers twice.
    if (printersFilled_)
        return;
    printersFilled_ = true;
    printers_ = QPrinterInfo::availablePrinterNames();
    // The group makes the printer items exclusive. It is parented to the menu and lives as long as
    // the menu does.
    auto* group = new QActionGroup(printerMenu_);
    for (int i = 0; i < printers_.size(); ++i) {
        QAction* item = printerMenu_->addAction(printers_[i]);
        item->setCheckable(true);
        group->addAction(item);
        // Each item captures its index in printers_. That index matches its position among
        // printerMenu_'s actions, because the menu holds only these items.
        connect(item, &QAction::triggered, this, guardedSlot([this, i] { PrinterClick(i); }));
    }
    // indexOf gives -1 when there is no default printer or it is not listed. In that case nothing
    // is ticked, printerIndex_ stays -1 and Link_printer is not set.
    const int current = int(printers_.indexOf(QPrinterInfo::defaultPrinterName()));
    if (current >= 0)
        PrinterClick(current);
}

void TLogoAppForm::PrinterClick(int index)
{
    // The printer is passed on as its list index written as decimal text; for example, the third
    // printer gives "2".
    printerIndex_ = index;
    link_.Link_printer = std::to_string(index);
    const QList<QAction*> items = printerMenu_->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == index);
    showCompanyAndPrinter();
}

void TLogoAppForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A zero timer defers the work so the window paints first. activated_ keeps later showings
    // from queuing it again.
    if (!activated_)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TLogoAppForm::setLanguage(int languageId)
{
    // Sets the run's language and link_'s language together, and keeps the two language checks
    // opposite.
    l10n::LanguageManager::instance().setCurrent(languageId);
    link_.Link_language = languageId;
    english_->setChecked(languageId == l10n::English);
    french_->setChecked(languageId != l10n::English);
}

void TLogoAppForm::English1Click() { switchLanguage(l10n::English); }

void TLogoAppForm::French1Click() { switchLanguage(l10n::French); }

void TLogoAppForm::switchLanguage(int languageId)
{
    // For the rest of the run only: neither the settings nor the user's row change.
    setLanguage(languageId);
    // Every language-dependent display is refreshed in turn: the version panel, the title, the
    // company and printer panels, the Tools entries and then the neutral captions.
    ShowStatusInfo();
    setWelcomeCaption();
    showCompanyAndPrinter();
    tools_->ChgLang_applications(toolRows_, languageId);
    Internationalize();
}

void TLogoAppForm::Internationalize()
{
    if (settings_.international())
        menus_->applyNeutralCaptions(link_.Link_language);
}

void TLogoAppForm::setWelcomeCaption()
{
    // The title is built from link_'s language and the current time, so it is rebuilt at each
    // language switch.
    setWindowTitle(l10n::welcomeCaption(link_.Link_language, ui::Clock::now()));
}

void TLogoAppForm::ShowStatusInfo()
{
    panels_[3]->setText(QStringLiteral("Version ") + kit::GetFileVersion());
}

void TLogoAppForm::showCompanyAndPrinter()
{
    panels_[0]->setText(QString::fromStdString(link_.Link_company_name));
    // printers_.value returns an empty string for an index out of range, so -1 (no printer chosen)
    // leaves the panel empty.
    panels_[1]->setText(printerIndex_ >= 0 ? printers_.value(printerIndex_) : QString());
}

void TLogoAppForm::HelpClick()
{
    // The file name depends on the current language. It is looked up in the program folder held in
    // link_.
    const QString helpFile = l10n::LanguageManager::instance().currentLanguage().helpFile;
    const QString path = QDir(QString::fromStdString(link_.Link_program_dir)).filePath(helpFile);
    // A missing file gives a message instead of asking the desktop to open a path that does not
    // exist.
    if (!QFileInfo::exists(path)) {
        ui::showMessage(l10n::text("The help file %1 is not installed.", "Le fichier d'aide %1 n'est pas installé.").arg(path));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TLogoAppForm::About()
{
    // The about box runs modally and is destroyed on return.
    TAboutBox about(this);
    about.exec();
}

} // namespace tamdesk::launcher
