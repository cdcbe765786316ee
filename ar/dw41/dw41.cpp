// dw41: the module library of the client file.
#include "Tdw41_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("dw41", kit::HandlerStep::AfterForms)
{
    // The data root holds the territories and terms that every company shares.
    auto& data = module.createDataModule<kit::TMaintenanceData>(module, "cli", true);
    module.createMainForm<ar::Tdw41_frm>(module, data);
    module.createErrorForm();
}
