// plenik: the module library of the Tools-menu maintenance.
#include "TForm2.h"
#include "ToolsRight.h"
#include "Tplenik_dm.h"
#include "Tplenik_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("plenik", kit::HandlerStep::AfterForms)
{
    // What every workstation's Tools menu starts is changed only by a user with the right.
    if (!sysmgr::mayMaintainTools(module.link()))
        return module.refuseAccess();
    auto& dm = module.createDataModule<sysmgr::Tplenik_dm>(module.owner());
    auto& chooser = module.createForm<sysmgr::TForm2>();
    module.createMainForm<sysmgr::Tplenik_frm>(module, dm, chooser);
}
