// A library with a ShowDllForm but without the module contract's marks: the loader never calls it.
#include "kit/core/LinkSection.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection)
{
    return -1;
}
