// plenik: the module library of the Tools-menu maintenance.
#include "TForm2.h"
#include "ToolsRight.h"
#include "Tplenik_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("plenik", kit::HandlerStep::AfterForms)
{
    // What every workstation's Tools menu starts is changed only by a user with the right.
    if (!sysmgr::mayMaintainTools(module.link()))
        return module.refuseAccess();
    auto& data = module.createDataModule<kit::TMaintenanceData>(
        module, "apps", kit::TMaintenanceData::Options{.storage = kit::TMaintenanceData::Storage::DataRoot});
    auto& chooser = module.createForm<sysmgr::TForm2>();
    module.createMainForm<sysmgr::Tplenik_frm>(module, data, chooser);
}
