// rn52: the module library of the bank reconciliation.
#include "Trn52_dm.h"
#include "Trn52_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn52", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn52_dm>(module.owner());
    module.createMainForm<gl::Trn52_frm>(module, dm);
    module.createErrorForm();
}
