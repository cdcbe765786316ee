// mz43: the module library of the register of invoices, orders or quotes.
#include "Tmz43_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("mz43", kit::HandlerStep::AfterForms)
{
    module.createMainForm<inv::Tmz43_frm>(module);
    module.createErrorForm();
}
