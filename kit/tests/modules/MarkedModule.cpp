// A library whose marks say another contract version (FIXTURE_CONTRACT) or another option code
// (FIXTURE_OPTION) than the loader expects: the loader never calls it.
#include "kit/core/LinkSection.h"

extern "C" __attribute__((visibility("default"))) const int TamdeskModuleContract = FIXTURE_CONTRACT;
extern "C" __attribute__((visibility("default"))) const char TamdeskModuleOption[] = FIXTURE_OPTION;

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection)
{
    return -1;
}
