// dw47: the module library of the aging of client accounts.
#include "arap/aging/TAgingForm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("dw47", kit::HandlerStep::AfterForms)
{
    module.createMainForm<arap::TAgingForm>(module, arap::clientAgingForm());
    module.createErrorForm();
}
