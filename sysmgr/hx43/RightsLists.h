#pragma once
// The check lists of the security tab: one per area of the menus, in the order of the launcher's
// option menus, so that each item addresses the same rights bit as the menu item it names. Each
// item text begins with its group number between "<" and ">".
#include <QString>

#include <vector>

namespace tamdesk::sysmgr {

struct RightsItem {
    QString text;
    int group; // 0 to 3 (the number shown minus 1)
    int item;  // position within its group
};

struct RightsList {
    int menu; // the rights menu number (the list's tag)
    std::vector<RightsItem> items;
};

// The seven lists, menus 0 to 6, in a language; `neutralCaptions` gives the wording of the
// international setting.
std::vector<RightsList> rightsLists(int language, bool neutralCaptions);

} // namespace tamdesk::sysmgr
