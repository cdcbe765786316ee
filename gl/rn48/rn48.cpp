// rn48: the module library of the trial balance.
#include "Trn48_dm.h"
#include "Trn48_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn48_dm>(module.owner());
        module.createMainForm<gl::Trn48_frm>(module, dm);
        module.errorForm();
    });
}
