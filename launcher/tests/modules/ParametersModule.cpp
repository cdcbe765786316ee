// Stands in for the parameters module: turns the international setting on.
#include "ModuleProbe.h"

#include "settings/Settings.h"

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
    tamdesk::settings::write(tamdesk::settings::keys::Intl, QStringLiteral("Y"));
    return -1;
}
