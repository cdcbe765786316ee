#pragma once
// How the launcher reads the code of an entry point: the suffixes that mark other entry points of
// the same option ("f" quick item, "S" desktop shortcut, "p"), the tracker options that need a
// selected tracker database, and the options that need a linked company.
#include <string>
#include <string_view>

namespace tamdesk::kitcore {

struct OptionRequest {
    std::string code;          // the option code to start
    bool fromShortcut = false; // the code ended in "S"
};

// Removes a trailing "p" (except from "vrosk" in any case), then a trailing "f", then a
// trailing "S".
OptionRequest readOptionCode(std::string_view code);

// Codes of the outside tracker modules, except "svcreate", run against a selected database.
bool needsTrackerDatabase(std::string_view code);

// Whether an option works in the linked company's folder. The ones that keep the data root's
// users and companies (and the first-company module) run with no company linked, so that a user
// whose company cannot be linked can mend that.
bool needsCompany(std::string_view code);

} // namespace tamdesk::kitcore
