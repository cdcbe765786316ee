// rn54: the module library of the general ledger's year end.
#include "TError_dialog.h"
#include "Trn54_dm.h"
#include "Trn54_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn54", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn54_dm>(module.owner());
    auto& errorDialog = module.createForm<gl::TError_dialog>();
    module.createMainForm<gl::Trn54_frm>(module, dm, errorDialog);
    module.createErrorForm();
}
