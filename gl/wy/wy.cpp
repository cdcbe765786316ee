// wy: the module library of the cash-flow export.
#include "Twy_dm.h"
#include "Twy_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Twy_dm>(module.owner());
        module.createMainForm<gl::Twy_frm>(module, dm);
        module.errorForm();
    });
}
