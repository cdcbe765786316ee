#pragma once
// The QuickLink window: a bar with the option menus (without the tracker) and Exit.
#include "kit/core/LinkSection.h"
#include "kit/ModuleLoader.h"
#include "kit/UserSecurityManager.h"

#include <QDialog>
#include <memory>

class QMenuBar;

namespace tamdesk::kit {
class OptionMenus;
}

namespace tamdesk::launcher {


class Tzorvat_frm : public QDialog {
public:
    Tzorvat_frm(kit::TLinkSection& link, kit::ModuleLoader loader, QWidget* parent = nullptr);
    ~Tzorvat_frm() override;

    // Marks the menus by the user's rights; false when the user is not found (nothing offered).
    bool SetMenuSecurity();
    void ExecuteOptionByName(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void recaption();

    kit::TLinkSection& link_;
    kit::ModuleLoader loader_;
    kit::TUserSecurityManager rights_;
    QMenuBar* bar_;
    std::unique_ptr<kit::OptionMenus> menus_;
    QAction* quit_;
};

} // namespace tamdesk::launcher
