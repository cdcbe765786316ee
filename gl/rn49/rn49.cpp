// rn49: the module library of the general ledger report.
#include "Trn49_dm.h"
#include "Trn49_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn49", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn49_dm>(module.owner());
    module.createMainForm<gl::Trn49_frm>(module, dm);
    module.errorForm();
}
