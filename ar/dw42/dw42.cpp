// dw42: the module library of the salesreps.
#include "Tdw42_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("dw42", kit::HandlerStep::AfterForms)
{
    // Every list and Quick Link call of this module receives no detail level.
    module.link().Link_detail = 0;
    auto& data = module.createDataModule<kit::TMaintenanceData>(module, "slsm");
    module.createMainForm<ar::Tdw42_frm>(module, data);
    module.createErrorForm();
}
