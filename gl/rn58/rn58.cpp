// rn58: the module library that keeps the user-defined list reports of one ledger.
#include "Trn58_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn58", kit::HandlerStep::AfterForms)
{
    // The definitions and the catalogue of the ledger the selector names, in the data root.
    auto& data = module.createDataModule<kit::TMaintenanceData>(
        module, "", kit::TMaintenanceData::Options{.storage = kit::TMaintenanceData::Storage::DataRoot, .readTables = {""}});
    module.createMainForm<gl::Trn58_frm>(module, data);
    module.createErrorForm();
}
