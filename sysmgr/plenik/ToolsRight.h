#pragma once
// Who may change the Tools menu of every workstation: the user of the context (the code the
// launcher puts in Link_reserved8) with the right to the maintenance of parameters, the right that
// enables the launcher's own Tools entry of this module. No screen: the module checks it before
// its form is made.
#include "kit/core/LinkSection.h"

namespace tamdesk::sysmgr {

// False as well when the user cannot be read (no code, no such user, no data root).
bool mayMaintainTools(const kit::TLinkSection& link);

} // namespace tamdesk::sysmgr
