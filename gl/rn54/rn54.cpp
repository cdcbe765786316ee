// rn54: the module library of the general ledger's year end.
#include "TError_dialog.h"
#include "Trn54_dm.h"
#include "Trn54_frm.h"

#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<gl::Trn54_dm>(module.owner());
        auto& errorDialog = module.createForm<gl::TError_dialog>();
        module.createMainForm<gl::Trn54_frm>(module, dm, errorDialog);
        module.errorForm();
        module.installExceptionHandler();
    });
}
