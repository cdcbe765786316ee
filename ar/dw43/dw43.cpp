// dw43: the module library of the list of clients.
#include "Tdw43_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("dw43", kit::HandlerStep::AfterForms)
{
    module.createMainForm<ar::Tdw43_frm>(module);
    module.createErrorForm();
}
