#pragma once
// The options offered by the shortcut dialog: every option of the menus' group submenus, captioned
// in the current language with its menu's suffix, and the option code when the user has that
// option's right (by its bit), else nothing.
#include <QString>

#include <string>
#include <vector>

namespace tamdesk::kitcore {
class UserRights;
}

namespace tamdesk::launcher::desktop {

struct ShortcutOption {
    QString name;     // OptionNames
    std::string code; // DllList: empty when the user may not start the option
};

// Menus in menu-bar order; Payroll unless `payrollListed` is false, Tracker likewise.
std::vector<ShortcutOption> shortcutOptions(const kitcore::UserRights& rights, int languageId, bool payrollListed,
                                            bool trackerListed);

} // namespace tamdesk::launcher::desktop
