// vrosk: the module library of company maintenance.
#include "CreationDialogs.h"
#include "Tvrosk_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("vrosk", kit::HandlerStep::AfterForms)
{
    // The data module works on the comp table kept in the data root; both dialogs are created
    // before the main form, which holds references to all three.
    auto& data = module.createDataModule<kit::TMaintenanceData>(
        module, "comp", kit::TMaintenanceData::Options{.storage = kit::TMaintenanceData::Storage::DataRoot});
    auto& updateForm = module.createForm<sysmgr::TUpdateForm>();
    auto& copyForm = module.createForm<sysmgr::TCopy_data>();
    module.createMainForm<sysmgr::Tvrosk_frm>(module, data, updateForm, copyForm);
}
