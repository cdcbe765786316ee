// rn47: the module library of the account display.
#include "Trn47_dm.h"
#include "Trn47_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn47", kit::HandlerStep::None)
{
    auto& dm = module.createDataModule<gl::Trn47_dm>(module.owner());
    module.createMainForm<gl::Trn47_frm>(module, dm);
    module.createErrorForm();
}
