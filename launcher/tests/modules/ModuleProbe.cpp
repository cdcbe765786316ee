// The exports every launcher test module shares: each call is recorded, then handed to moduleAction.
#include "ModuleProbe.h"

#include "kit/core/ModuleMarks.h"

using tamdesk::launcher::test::ModuleProbe;

namespace {
ModuleProbe probe;
}

extern "C" const ModuleProbe& LauncherProbe()
{
    return probe;
}

// Each probe library states the option code it is built as.
TAMDESK_MODULE_MARKS(PROBE_OPTION_CODE)

// A library of the code tables enters by its own name instead.
#ifndef PROBE_ENTRY
#define PROBE_ENTRY ShowDllForm
#endif

extern "C" int PROBE_ENTRY(tamdesk::kit::TLinkSection link)
{
    probe.received = link;
    ++probe.calls;
    return tamdesk::launcher::test::moduleAction(probe.received);
}
