// plenik: the module library of the Tools-menu maintenance.
#include "TForm2.h"
#include "ToolsRight.h"
#include "Tplenik_dm.h"
#include "Tplenik_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    // What every workstation's Tools menu starts is changed only by a user with the right.
    if (!sysmgr::mayMaintainTools(link))
        return 0;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<sysmgr::Tplenik_dm>(module.owner());
        auto& chooser = module.createForm<sysmgr::TForm2>();
        module.createMainForm<sysmgr::Tplenik_frm>(module, dm, chooser);
        module.installExceptionHandler();
    });
}
