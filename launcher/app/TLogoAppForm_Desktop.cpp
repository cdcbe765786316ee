// The main form's desktop: built with the form, restored at login, kept at exit.
#include "TLogoAppForm.h"
#include "settings/Flag.h"

#include "desktop/DesktopLists.h"
#include "desktop/DesktopStore.h"
#include "desktop/ShortcutOptions.h"
#include "desktop/TAdvertisement.h"
#include "desktop/TDesktop.h"
#include "desktop/WindowPlacement.h"

#include "kit/core/OptionRights.h"

#include "l10n/Text.h"
#include "settings/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QAction>
#include <QCloseEvent>

namespace tamdesk::launcher {

namespace {

// Each Text is called to get the message in the current language, and its %1 is then filled in
// with the reason.
const l10n::Text unreadableDesktop{
    "Your saved desktop cannot be read (%1). The standard desktop is shown; it replaces the saved one "
    "when you leave after changing it.",
    "Votre bureau enregistré ne peut pas être lu (%1). Le bureau standard est affiché; il remplace "
    "celui enregistré si vous le modifiez avant de quitter."};
const l10n::Text desktopNotSaved{"Your desktop could not be saved; the previous one is kept. %1",
                                 "Votre bureau n'a pas pu être enregistré; le précédent est conservé. %1"};

} // namespace

void TLogoAppForm::buildDesktop()
{
    desktop::DesktopServices services;
    // mayStart is false before the login, whatever the rights. After the login, the user's rights
    // decide for each option code.
    services.mayStart = [this](const std::string& code) {
        return loggedIn_ && kitcore::mayStartOption(rights_.userRights(), code);
    };
    services.runOption = [this](const QString& code) { ExecuteOptionByName(code); };
    // Returns an empty path when there is no CompanyLink yet or it holds no company.
    services.companyFolder = [this] {
        return company_ && company_->company() ? company_->folder() : std::filesystem::path();
    };
    services.shortcutOptions = [this] {
        // Payroll and Tracker are listed unless their setting is "N" (any case).
        const bool payroll = settings::isOn(settings_.payroll, settings::FlagMeaning::OnUnlessNo);
        const bool tracker = settings::isOn(settings_.tracker, settings::FlagMeaning::OnUnlessNo);
        return desktop::shortcutOptions(rights_.userRights(), link_.Link_language, payroll, tracker);
    };
    // The program folder and the payroll flag are read from the settings once, here.
    services.programFolder = settings_.programDir;
    services.payroll = settings_.payrollShown();
    // The desktop is parented to the form, and the destructor deletes it ahead of the form's
    // members.
    desktop_ = new desktop::TDesktop(owner_, std::move(services), this);
    setCentralWidget(desktop_);
    connect(changeProperties_, &QAction::triggered, this, [this] { ui::guarded([this] { desktop_->Changeproperties1Click(); }); });
    connect(addShortcut_, &QAction::triggered, this, [this] { ui::guarded([this] { desktop_->Shortcut1Click(); }); });
    // The banner item belongs to the desktop, so it can only be connected once the desktop exists.
    connect(desktop_->bannerItem(), &QAction::triggered, this, [this] { ui::guarded([this] { Bannerads1Click(); }); });
}

void TLogoAppForm::CreateBanner()
{
    // The banner is a child of the desktop, takes the module loader's folder and starts running at
    // once.
    banner_ = new desktop::TAdvertisement(loader_.folder(), desktop_);
    banner_->SoftwareID = 756;
    banner_->setBannerBounds(0, 1, 468);
    // The banner is centred across the form's width, one pixel down. For example, a 1000-pixel
    // form and a 468-pixel banner give x = 266.
    banner_->move(int((width() - banner_->width()) * 0.5), 1);
    banner_->show();
    banner_->start();
}

void TLogoAppForm::Bannerads1Click()
{
    // Acts as a toggle. The setting is written before the banner is created or deleted, so the
    // next run starts the same way.
    if (!banner_) {
        settings::write(settings::keys::bannerads, QStringLiteral("Y"));
        CreateBanner();
    } else {
        settings::write(settings::keys::bannerads, QStringLiteral("N"));
        delete banner_;
        banner_ = nullptr;
    }
    captionBannerItem();
}

void TLogoAppForm::captionBannerItem()
{
    desktop_->bannerItem()->setText(banner_ ? l10n::text("Remove banner ads", "Désactiver bande publicitaire")
                                            : l10n::text("Activate banner ads", "Activer bande publicitaire"));
}

void TLogoAppForm::Set_Desktop()
{
    // Rows are read by the user's code. A user with no rows keeps the desktop built with the form.
    const std::vector<desktop::DesktopRow> rows = desktop::readDesktopRows(*root_, user_->code);
    if (rows.empty())
        return;
    desktop::DesktopState state;
    try {
        // Rows that cannot be decoded leave the desktop as built and show the reason.
        state = desktop::decodeDesktop(rows, desktop::gridFieldNames);
    } catch (const desktop::DesktopFormatError& error) {
        ui::showMessage(unreadableDesktop().arg(QString::fromStdString(error.what())));
        return;
    }
    desktop_->apply(state);
}

void TLogoAppForm::Save_Desktop()
{
    // The place is the frame's, as the start moves the window by its frame; the size is the inside's,
    // as the start resizes it. The window comes back exactly where it was.
    settings::write(settings::keys::Form, desktop::formValue(QRect(pos(), size())));
    // The window's size and place are written on every save. The desktop rows are written only
    // after a change.
    if (!desktop_->changed())
        return;
    try {
        // Any exception from encoding or writing becomes a message and is not rethrown, so closing
        // goes on.
        desktop::writeDesktopRows(*root_, user_->code, desktop::encodeDesktop(desktop_->capture()));
    } catch (const std::exception& error) {
        ui::showMessage(desktopNotSaved().arg(QString::fromUtf8(error.what())));
    }
}

void TLogoAppForm::closeEvent(QCloseEvent* event)
{
    // Only a run that logged someone in keeps a desktop: a cancelled login writes nothing.
    if (loggedIn_ && !ended_)
        ui::guarded([this] { Save_Desktop(); });
    QMainWindow::closeEvent(event);
}

} // namespace tamdesk::launcher
