#pragma once
// Whether the logged-in user may start an option: checked on every path that starts one (menu,
// quick item, shortcut, Tools entry, QuickLink), by the option's own rights bit.
#include <string_view>

namespace tamdesk::kitcore {

class UserRights;

// An option of the menus needs its bit. The tracker's "Create database" has no bit and is always
// allowed; any other code names no option and is refused.
bool mayStartOption(const UserRights& rights, std::string_view code);

// A Tools entry: a library that is itself a menu option needs that option's right, and an entry
// whose security code names an option needs that right too; other entries are allowed.
bool mayStartToolsEntry(const UserRights& rights, std::string_view program, std::string_view securityCode);

} // namespace tamdesk::kitcore
