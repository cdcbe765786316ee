// rn58: the module library that keeps the user-defined list reports of one ledger.
#include "Trn58_dm.h"
#include "Trn58_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn58", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn58_dm>(module.owner());
    module.createMainForm<gl::Trn58_frm>(module, dm);
    module.errorForm();
}
