// rnfo: the module library that keeps the company's financial-statement templates and their tags.
#include "Trnfo_dm.h"
#include "Trnfo_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rnfo", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trnfo_dm>(module.owner());
    module.createMainForm<gl::Trnfo_frm>(module, dm);
    module.createErrorForm();
}
