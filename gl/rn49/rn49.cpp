// rn49: the module library of the general ledger report.
#include "Trn49_dm.h"
#include "Trn49_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn49_dm>(module.owner());
        module.createMainForm<gl::Trn49_frm>(module, dm);
        module.errorForm();
    });
}
