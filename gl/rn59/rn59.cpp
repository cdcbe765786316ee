// rn59: the module library that prints the user-defined list reports of one ledger.
#include "Trn59_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn59", kit::HandlerStep::AfterForms)
{
    module.createMainForm<gl::Trn59_frm>(module);
    module.createErrorForm();
}
