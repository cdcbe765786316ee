// rn44: the module library of the general journal report.
#include "Trn44_dm.h"
#include "Trn44_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn44", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn44_dm>(module.owner());
    module.createMainForm<gl::Trn44_frm>(module, dm);
    module.errorForm();
}
