// mz44: the module library of the shipping labels.
#include "Tmz44_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("mz44", kit::HandlerStep::AfterForms)
{
    module.createMainForm<inv::Tmz44_frm>(module);
    module.createErrorForm();
}
