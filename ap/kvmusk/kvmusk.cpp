// kvmusk: the suppliers' territories, kept in the data root for every company, started by its own
// entry point with the light frame (no exception handler, no regional settings).
#include "TTerritoryForm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE_ENTRY("kvmusk", KvMuskitory, kit::HandlerStep::None)
{
    module.loadRegionalSettings = false;
    auto& data = module.createDataModule<kit::TMaintenanceData>(
        module, arap::supplierTerritories.table,
        kit::TMaintenanceData::Options{.storage = kit::TMaintenanceData::Storage::DataRoot});
    module.createMainForm<arap::TTerritoryForm>(module, data, arap::supplierTerritories);
}
