// rn41: the module library of the chart of accounts.
#include "Trn41_dm.h"
#include "Trn41_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn41_dm>(module.owner());
        module.createMainForm<gl::Trn41_frm>(module, dm);
        module.errorForm();
    });
}
