// rn56: the module library of the tax report.
#include "Trn56_dm.h"
#include "Trn56_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn56", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn56_dm>(module.owner());
    module.createMainForm<gl::Trn56_frm>(module, dm);
    module.errorForm();
}
