// rn45: the module library of the general journal posting.
#include "Trn45_dm.h"
#include "Trn45_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    // No application exception handler: an engine error is shown and the form stays open.
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn45_dm>(module.owner());
        module.createMainForm<gl::Trn45_frm>(module, dm);
    });
}
