#include "kit/core/OptionRights.h"

#include "kit/core/MenuLayout.h"
#include "kit/core/UserRights.h"

namespace tamdesk::kitcore {

bool mayStartOption(const UserRights& rights, std::string_view code)
{
    if (findOption(code))
        return rights.hasOption(code);
    return code == "svcreate";
}

bool mayStartToolsEntry(const UserRights& rights, std::string_view program, std::string_view securityCode)
{
    if (findOption(program) && !rights.hasOption(program))
        return false;
    // The Tools menu copies the enabled state of options outside the tracker menu only.
    if (const auto place = findOption(securityCode); place && place->menuPosition != Tracker)
        return rights.hasOption(securityCode);
    return true;
}

} // namespace tamdesk::kitcore
