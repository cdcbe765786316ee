// rn56: the module library of the tax report.
#include "Trn56_dm.h"
#include "Trn56_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn56_dm>(module.owner());
        module.createMainForm<gl::Trn56_frm>(module, dm);
        module.errorForm();
    });
}
