// mz41: the product file of the current company.
#include "Tmz41_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("mz41", kit::HandlerStep::AfterForms)
{
    auto& data = module.createDataModule<kit::TMaintenanceData>(
        module, "ivprod", kit::TMaintenanceData::Options{.readTables = {"glm"}});
    module.createMainForm<inv::Tmz41_frm>(module, data);
}
