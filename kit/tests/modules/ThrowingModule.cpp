// A faulty module whose entry lets an exception out.
#include "kit/core/ModuleMarks.h"
#include "kit/core/LinkSection.h"

#include <stdexcept>

TAMDESK_MODULE_MARKS("throwing")

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection)
{
    throw std::runtime_error("module failure");
}
