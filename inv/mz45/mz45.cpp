// mz45: the current and history registers of invoices, orders and quotes, read only.
#include "Tmz45_dm.h"
#include "Tmz45_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("mz45", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<inv::Tmz45_dm>(module.owner());
    module.createMainForm<inv::Tmz45_frm>(module, dm);
}
