// hx43: the module library of the users and their rights.
#include "Thx43_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("hx43", kit::HandlerStep::AfterForms)
{
    // The users listed by code; the company list gives a new user's startup company.
    auto& data = module.createDataModule<kit::TMaintenanceData>(
        module, "user",
        kit::TMaintenanceData::Options{
            .storage = kit::TMaintenanceData::Storage::DataRoot, .indexName = "Usercode", .readTables = {"comp"}});
    module.createMainForm<sysmgr::Thx43_frm>(module, data);
}
