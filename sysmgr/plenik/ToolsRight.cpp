/*
 * Decides from the launcher link alone whether its user holds the hx42 option, reading that user's
 * rights under the data root; anything that throws counts as no.
 */
#include "ToolsRight.h"

#include "kit/core/ModuleContext.h"
#include "kit/core/UserRights.h"

namespace tamdesk::sysmgr {

bool mayMaintainTools(const kit::TLinkSection& link)
{
    try {
        kit::TLinkSection context = link;
        kitcore::applyEmptyContextFallback(context);
        const kitcore::ModuleContext module(context);
        const auto rights = kitcore::readUserRights(module.dataRoot().string(), module.userCode());
        return rights && rights->hasOption("hx42");
    } catch (...) {
        return false;
    }
}

} // namespace tamdesk::sysmgr
