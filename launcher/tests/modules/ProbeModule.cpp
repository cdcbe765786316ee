// A module that records the context of each call and returns -1.
#include "ModuleProbe.h"

using tamdesk::launcher::test::ModuleProbe;

namespace {
ModuleProbe probe;
}

extern "C" const ModuleProbe& LauncherProbe()
{
    return probe;
}

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    probe.received = link;
    ++probe.calls;
    return -1;
}
