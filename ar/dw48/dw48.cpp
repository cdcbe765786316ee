// dw48: the module library of the client statements.
#include "Tdw48_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("dw48", kit::HandlerStep::AfterForms)
{
    module.createMainForm<ar::Tdw48_frm>(module);
    module.createErrorForm();
}
