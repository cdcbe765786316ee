// rn48: the module library of the trial balance.
#include "Trn48_dm.h"
#include "Trn48_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn48", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn48_dm>(module.owner());
    module.createMainForm<gl::Trn48_frm>(module, dm);
    module.errorForm();
}
