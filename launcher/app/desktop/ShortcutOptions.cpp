/*
 * Builds the shortcut dialog's list from the menu layout: one entry per option item of every
 * listed menu, in menu, group and item order.
 */
#include "ShortcutOptions.h"

#include "kit/core/MenuLayout.h"
#include "kit/core/OptionRights.h"
#include "kit/core/UserRights.h"

namespace tamdesk::launcher::desktop {

namespace {

// The suffix of each menu's options, by the menu's rights tag.
const l10n::Text suffixes[] = {{" (gl)", " (gl)"},  {" (ar)", " (car)"}, {" (ap)", " (cap)"}, {" (sys)", " (sys)"},
                               {" (inv)", " (fa)"}, {" (pa)", " (pa)"},  {" (sv)", " (sv)"}};

} // namespace

std::vector<ShortcutOption> shortcutOptions(const kitcore::UserRights& rights, int languageId, bool payrollListed,
                                            bool trackerListed)
{
    std::vector<ShortcutOption> options;
    const std::vector<kitcore::OptionMenu>& menus = kitcore::optionMenus();
    for (int position = 0; position < int(menus.size()); ++position) {
        // Payroll and Tracker are skipped by their menu positions when they are not to be listed.
        if ((position == kitcore::Payroll && !payrollListed) || (position == kitcore::Tracker && !trackerListed))
            continue;
        const kitcore::OptionMenu& menu = menus[std::size_t(position)];
        // The menu's tag indexes suffixes, so it must lie between 0 and 6. The suffix depends on
        // the language, for instance " (ar)" or " (car)".
        const QString suffix = suffixes[menu.tag].in(languageId);
        for (const kitcore::OptionGroup& group : menu.groups)
            for (const kitcore::OptionItem& item : group.items) {
                // An option the user may not start is still listed, with an empty code, so the
                // dialog can show it and the desktop can refuse it.
                const bool allowed = kitcore::mayStartOption(rights, item.code);
                options.push_back({item.caption.in(languageId) + suffix, allowed ? std::string(item.code) : std::string()});
            }
    }
    return options;
}

} // namespace tamdesk::launcher::desktop
