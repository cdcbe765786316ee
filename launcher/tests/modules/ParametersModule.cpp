// Stands in for the parameters module: turns the international setting on.
#include "ModuleProbe.h"

#include "settings/Settings.h"

int tamdesk::launcher::test::moduleAction(const kit::TLinkSection&)
{
    settings::write(settings::keys::Intl, QStringLiteral("Y"));
    return -1;
}
