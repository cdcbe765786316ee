// hx43: the module library of the users and their rights.
#include "Thx43_dm.h"
#include "Thx43_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("hx43", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<sysmgr::Thx43_dm>(module.owner());
    module.createMainForm<sysmgr::Thx43_frm>(module, dm);
}
