// rn43: the module library of the general journal entries of the current period.
#include "Trn43_dm.h"
#include "Trn43_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    // No application exception handler: an engine error is shown and the entry stays open.
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn43_dm>(module.owner());
        module.createMainForm<gl::Trn43_frm>(module, dm);
    });
}
