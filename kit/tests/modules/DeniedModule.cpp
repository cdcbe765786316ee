// A module that refuses access.
#include "kit/core/ModuleMarks.h"
#include "kit/core/LinkSection.h"

TAMDESK_MODULE_MARKS("denied")

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection)
{
    return 0;
}
