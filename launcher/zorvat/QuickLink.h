#pragma once
// QuickLink: lets the user start another option from inside a module. A module's Quick Link button
// calls the export QuickLink with its context; a small window offers the option menus marked by
// the rights of the user whose code is in Link_reserved8, runs at most one option as a nested
// module, and closes.
#include "kit/core/LinkSection.h"

#include <filesystem>

namespace tamdesk::launcher {

// Runs QuickLink over a copy of `link`, starting modules from `moduleFolder`. Returns -1.
int runQuickLink(kit::TLinkSection link, const std::filesystem::path& moduleFolder);

} // namespace tamdesk::launcher

// The entry point modules import by name; modules are started from the program folder.
extern "C" int QuickLink(tamdesk::kit::TLinkSection link);
