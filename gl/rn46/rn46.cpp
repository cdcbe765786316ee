// rn46: the module library of the transaction journals.
#include "Trn46_dm.h"
#include "Trn46_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn46_dm>(module.owner());
        module.createMainForm<gl::Trn46_frm>(module, dm);
        module.errorForm();
    });
}
