// tuvane: the module library that creates company 1 of a new installation.
#include "Ttuvane_frm.h"

#include "kit/ModuleContract.h"

#include "settings/Settings.h"

using namespace tamdesk;

TAMDESK_MODULE("tuvane", kit::HandlerStep::None)
{
    // A new installation starts with the currency symbol before the amount.
    settings::write(settings::keys::CurrAlign, QStringLiteral("L"));
    module.createMainForm<sysmgr::Ttuvane_frm>(module);
}
