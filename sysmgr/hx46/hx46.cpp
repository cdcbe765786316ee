// hx46: the module library of the list of users.
#include "Thx46_dm.h"
#include "Thx46_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<sysmgr::Thx46_dm>(module.owner());
        module.createMainForm<sysmgr::Thx46_frm>(module, dm);
        module.errorForm();
    });
}
