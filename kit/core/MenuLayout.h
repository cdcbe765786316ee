#pragma once
// The option menus of the launcher and of QuickLink: seven menus, each with its quick items, the
// items before the group submenus, and the group submenus Edit, Transactions, Reports and
// Procedures. An option's right is the bit (tag, group, position in the group), so the layout is
// also the rights map: the users-and-rights maintenance addresses the same bits.
#include "l10n/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::kitcore {

struct OptionItem {
    const char* code;
    l10n::Text caption;
    bool submenu = false; // an item that opens a list of its own (the tracker's databases)
};

struct OptionGroup {
    l10n::Text caption;
    std::vector<OptionItem> items;
};

struct OptionMenu {
    const char* name; // object name of the top-level menu
    l10n::Text caption;
    int tag; // the rights menu number
    // Items above the group submenus: quick items (named by an option code + "f", captioned like
    // that option), or the tracker's own items; a separator follows when there are any.
    std::vector<const char*> quickItems;
    std::vector<OptionItem> ownItems;
    std::vector<OptionGroup> groups; // always the four groups, empty ones included

    int leadingCount() const { return int(quickItems.size() + ownItems.size()); }
    bool hasSeparator() const { return leadingCount() > 0; }
    int firstGroupIndex() const { return leadingCount() + (hasSeparator() ? 1 : 0); }
};

// Menu-bar positions of the option menus.
enum MenuPosition {
    GeneralLedger = 0, AccountsReceivable, AccountsPayable, Invoicing, SystemManager, Payroll, Tracker
};

// The seven option menus in menu-bar order.
const std::vector<OptionMenu>& optionMenus();

// Where an option item lies: its menu (position and tag), group and position in the group.
struct OptionPlace {
    int menuPosition;
    int tag;
    int group;
    int item;
};

// The place of an option code among the group submenus (codes compare exactly). Quick items and
// the tracker's leading items are not options of their own.
std::optional<OptionPlace> findOption(std::string_view code);

// The caption of an option code in a language; empty for a code that names no option.
QString optionCaption(std::string_view code, int languageId);

} // namespace tamdesk::kitcore
