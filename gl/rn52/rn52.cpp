// rn52: the module library of the bank reconciliation.
#include "Trn52_dm.h"
#include "Trn52_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn52_dm>(module.owner());
        module.createMainForm<gl::Trn52_frm>(module, dm);
        module.errorForm();
    });
}
