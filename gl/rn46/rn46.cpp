// rn46: the module library of the transaction journals.
#include "Trn46_dm.h"
#include "Trn46_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn46", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn46_dm>(module.owner());
    module.createMainForm<gl::Trn46_frm>(module, dm);
    module.errorForm();
}
