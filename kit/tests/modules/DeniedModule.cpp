// A module that refuses access.
#include "kit/core/LinkSection.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection)
{
    return 0;
}
