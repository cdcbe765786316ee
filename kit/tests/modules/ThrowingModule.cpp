// A faulty module whose entry lets an exception out.
#include "kit/core/LinkSection.h"

#include <stdexcept>

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection)
{
    throw std::runtime_error("module failure");
}
