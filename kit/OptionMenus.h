#pragma once
// The option menus built into a menu bar: every option item named by its option code, quick items
// named by the code followed by "f", the group submenus, and the tags the rights manager reads.
// The launcher and QuickLink both build their menus here, so both offer the same items under the
// same names and rights.
#include "kit/core/MenuLayout.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace tamdesk::kit {

class TUserSecurityManager;

class OptionMenus {
public:
    // Appends the seven option menus to `bar`; triggering an option or quick item calls
    // `onOption` with the item's name (also the tracker's "Create database" item).
    OptionMenus(QMenuBar* bar, std::function<void(const QString& name)> onOption);

    QMenu* menu(int position) const { return menus_.at(position); }
    // An option item, quick item or tracker item by name; null when there is none.
    QAction* item(const QString& name) const;
    // Every option item and quick item (not the tracker's own items), in menu order.
    const std::map<QString, QAction*>& items() const { return items_; }

    // Captions of the language as designed (without the neutral captions).
    void recaption(int languageId);
    // The neutral captions of the international setting: the five English ones for English, the
    // tax report's for French. Nothing is restored here; the next recaption() does that.
    void applyNeutralCaptions(int languageId);

    // Enables each option item of the menus at `positions` by the user's right, then makes each
    // quick item of the menus that have them follow its option.
    void markRights(const TUserSecurityManager& rights, const std::vector<int>& positions);
    // Disables every option item and quick item whose option needs a linked company.
    void disableCompanyOptions();

private:
    std::vector<QMenu*> menus_;
    std::vector<std::vector<QMenu*>> groups_; // per menu, its four group submenus
    std::map<QString, QAction*> items_;
};

} // namespace tamdesk::kit
