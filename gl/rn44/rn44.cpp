// rn44: the module library of the general journal report.
#include "Trn44_dm.h"
#include "Trn44_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn44_dm>(module.owner());
        module.createMainForm<gl::Trn44_frm>(module, dm);
        module.errorForm();
    });
}
