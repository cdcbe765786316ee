// rn48: the module library of the trial balance.
#include "Trn48_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn48", kit::HandlerStep::AfterForms)
{
    module.createMainForm<gl::Trn48_frm>(module);
    module.createErrorForm();
}
