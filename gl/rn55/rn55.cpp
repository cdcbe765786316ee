// rn55: the module library of the chart of accounts report.
#include "Trn55_dm.h"
#include "Trn55_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn55_dm>(module.owner());
        module.createMainForm<gl::Trn55_frm>(module, dm);
        module.errorForm();
    });
}
