// rn47: the module library of the account display.
#include "Trn47_dm.h"
#include "Trn47_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn47_dm>(module.owner());
        module.createMainForm<gl::Trn47_frm>(module, dm);
        module.errorForm();
    });
}
