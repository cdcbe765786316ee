// kv51: the module library of the payables end of month.
#include "arap/monthend/TMonthEndForm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv51", kit::HandlerStep::AfterForms)
{
    const arap::MonthEndSetup& setup = arap::supplierMonthEnd();
    auto& dm = module.createDataModule<arap::TMonthEnd_dm>(module.owner(), setup);
    module.createMainForm<arap::TMonthEndForm>(module, dm, setup);
    module.createErrorForm();
}
