// kv46: the module library of the aging of supplier accounts.
#include "arap/aging/TAgingForm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv46", kit::HandlerStep::AfterForms)
{
    module.createMainForm<arap::TAgingForm>(module, arap::supplierAgingForm());
    module.createErrorForm();
}
