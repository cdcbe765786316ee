// hx46: the module library of the list of users.
#include "Thx46_dm.h"
#include "Thx46_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("hx46", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<sysmgr::Thx46_dm>(module.owner());
    module.createMainForm<sysmgr::Thx46_frm>(module, dm);
    module.errorForm();
}
