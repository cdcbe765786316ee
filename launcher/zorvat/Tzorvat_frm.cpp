/*
 * The QuickLink dialog builds a menu bar of option menus plus Exit, marks the menus by the user's
 * rights and starts at most one chosen option through the module loader. SetMenuSecurity must run
 * before exec, because it fills rights_, which ExecuteOptionByName checks. Choosing a menu item
 * reaches ExecuteOptionByName, which runs the option and then closes the dialog.
 */
#include "Tzorvat_frm.h"
#include "settings/Flag.h"

#include "kit/ButtonCaptions.h"
#include "kit/OptionMenus.h"
#include "kit/core/OptionRights.h"
#include "kit/core/UserRights.h"

#include "l10n/LanguageManager.h"
#include "settings/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace tamdesk::launcher {

using kit::OptionMenus;
using kitcore::readUserRights;
using kitcore::mayStartOption;

namespace {
const l10n::Text noAccess{"You do not have access to this option", "Vous n'avez pas accès à cette option"};

} // namespace

// link_ is a reference, so `link` must outlive the dialog, and every change made here lands in the
// caller's object.
Tzorvat_frm::Tzorvat_frm(kit::TLinkSection& link, kit::ModuleLoader loader, QWidget* parent)
    : QDialog(parent), link_(link), loader_(std::move(loader)), bar_(new QMenuBar(this))
{
    setObjectName(QStringLiteral("zorvat_frm"));
    setProperty("helpContext", 202);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(682, 59);
    bar_->setObjectName(QStringLiteral("MainMenu1"));
    bar_->setNativeMenuBar(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(bar_);

    // Each menu item hands its name to ExecuteOptionByName, and ui::guarded wraps the call.
    menus_ = std::make_unique<OptionMenus>(bar_, [this](const QString& name) {
        ui::guarded([&] { ExecuteOptionByName(name); });
    });
    quit_ = bar_->addAction(QString());
    quit_->setObjectName(QStringLiteral("Quit1"));
    connect(quit_, &QAction::triggered, this, &QDialog::reject);

    // The payroll menu only when the installation has payroll; the tracker's options never.
    menus_->menu(kitcore::Payroll)->menuAction()->setVisible(settings::flag(settings::keys::payroll));
    // FormActivate hides the tracker menu again on every show.
    menus_->menu(kitcore::Tracker)->menuAction()->setVisible(false);
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

Tzorvat_frm::~Tzorvat_frm() = default;

void Tzorvat_frm::recaption()
{
    const int language = l10n::currentLanguage();
    setWindowTitle(kit::quickLinkCaption.in(language));
    quit_->setText(kit::exitCaption.in(language));
    menus_->recaption(language);
}

bool Tzorvat_frm::SetMenuSecurity()
{
    // When no user has the code in Link_reserved8, the result is empty, rights_ stays unset and
    // the menus stay unmarked.
    const auto rights = readUserRights(link_.Link_data_dir, link_.Link_reserved8);
    if (!rights)
        return false;
    rights_.setUserRights(*rights);
    menus_->markRights(rights_, {kitcore::GeneralLedger, kitcore::AccountsReceivable, kitcore::AccountsPayable,
                                 kitcore::SystemManager, kitcore::Invoicing, kitcore::Payroll});
    return true;
}

void Tzorvat_frm::showEvent(QShowEvent* event)
{
    // The base handler runs first, then FormActivate.
    QDialog::showEvent(event);
    ui::guarded([this] { FormActivate(); });
}

void Tzorvat_frm::FormActivate()
{
    menus_->menu(kitcore::Tracker)->menuAction()->setVisible(false);
    if (settings::flag(settings::keys::Intl))
        menus_->applyNeutralCaptions(link_.Link_language);
}

void Tzorvat_frm::ExecuteOptionByName(const QString& name)
{
    std::string code = name.toStdString();
    // A trailing 'f' on the item name is dropped, so "AB12f" gives the code "AB12". An empty name
    // stays empty.
    if (!code.empty() && code.back() == 'f')
        code.pop_back();
    // The menu marks the rights, but the right is checked again where the option starts.
    if (!mayStartOption(rights_.userRights(), code)) {
        ui::showMessage(noAccess());
    } else {
        const kit::LaunchResult result = loader_.run(code, link_);
        if (!result.message.empty())
            ui::showMessage(QString::fromStdString(result.message));
    }
    // Whether the option was refused or run, Link_parameter is cleared and the dialog closes, so
    // each QuickLink starts at most one option.
    link_.Link_parameter.clear();
    accept();
}

} // namespace tamdesk::launcher
