// hx43: the module library of the users and their rights.
#include "Thx43_dm.h"
#include "Thx43_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<sysmgr::Thx43_dm>(module.owner());
        module.createMainForm<sysmgr::Thx43_frm>(module, dm);
        module.installExceptionHandler();
    });
}
