// hx42: the module library of the company's parameters.
#include "Thx42_dm.h"
#include "Thx42_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<sysmgr::Thx42_dm>(module.owner());
        module.createMainForm<sysmgr::Thx42_frm>(module, dm);
        module.errorForm();
    });
}
