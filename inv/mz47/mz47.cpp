// mz47: the module library of the purge of orders and quotes.
#include "Tmz47_dm.h"
#include "Tmz47_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("mz47", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<inv::Tmz47_dm>(module.owner());
    module.createMainForm<inv::Tmz47_frm>(module, dm);
    module.createErrorForm();
}
