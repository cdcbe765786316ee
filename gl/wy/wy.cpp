// wy: the module library of the cash-flow export.
#include "Twy_dm.h"
#include "Twy_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("wy", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Twy_dm>(module.owner());
    module.createMainForm<gl::Twy_frm>(module, dm);
    module.createErrorForm();
}
