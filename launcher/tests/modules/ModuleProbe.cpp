// The exports every launcher test module shares: each call is recorded, then handed to moduleAction.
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
    return tamdesk::launcher::test::moduleAction(probe.received);
}
