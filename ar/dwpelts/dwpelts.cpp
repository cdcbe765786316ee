// dwpelts: the clients' terms, kept in the data root for every company, started by its own entry
// point with the lightest frame (no exception handler, no regional settings, no masks).
#include "Tdwpelts_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE_ENTRY("dwpelts", Ar_Terms, kit::HandlerStep::None)
{
    module.loadRegionalSettings = false;
    auto& data = module.createDataModule<kit::TMaintenanceData>(
        module, "dwpelts", kit::TMaintenanceData::Options{.storage = kit::TMaintenanceData::Storage::DataRoot});
    module.createMainForm<arap::Tdwpelts_frm>(module, data);
}
