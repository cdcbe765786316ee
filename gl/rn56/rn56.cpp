// rn56: the module library of the tax report.
#include "Trn56_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn56", kit::HandlerStep::AfterForms)
{
    module.createMainForm<gl::Trn56_frm>(module);
    module.createErrorForm();
}
