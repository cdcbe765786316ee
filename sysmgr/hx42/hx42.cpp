// hx42: the module library of the company's parameters.
#include "Thx42_dm.h"
#include "Thx42_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("hx42", kit::HandlerStep::None)
{
    auto& dm = module.createDataModule<sysmgr::Thx42_dm>(module.owner());
    module.createMainForm<sysmgr::Thx42_frm>(module, dm);
    module.createErrorForm();
}
