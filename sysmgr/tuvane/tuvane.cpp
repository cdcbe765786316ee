// tuvane: the module library that creates company 1 of a new installation.
#include "Ttuvane_frm.h"

#include "kit/ModuleInstance.h"

#include "settings/Settings.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        // A new installation starts with the currency symbol before the amount.
        settings::write(settings::keys::CurrAlign, QStringLiteral("L"));
        module.createMainForm<sysmgr::Ttuvane_frm>(module);
    });
}
