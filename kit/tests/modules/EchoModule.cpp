// A module that records the context it received, changes its own copy and returns -1.
#include "kit/core/ModuleMarks.h"
#include "ContextProbe.h"

using tamdesk::kit::TLinkSection;
using tamdesk::kit::test::ContextProbe;

namespace {
ContextProbe probe;
}

extern "C" const ContextProbe& ReceivedContext()
{
    return probe;
}

TAMDESK_MODULE_MARKS("rn58")

extern "C" int ShowDllForm(TLinkSection link)
{
    probe.received = link;
    ++probe.calls;
    link.Link_user = "changed by the module";
    return -1;
}
