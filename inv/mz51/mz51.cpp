// mz51: the module library of invoicing's end of month.
#include "InvoicingMonthEnd.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("mz51", kit::HandlerStep::AfterForms)
{
    const arap::MonthEndSetup& setup = inv::invoicingMonthEnd();
    auto& dm = module.createDataModule<arap::TMonthEnd_dm>(module.owner(), setup);
    module.createMainForm<arap::TMonthEndForm>(module, dm, setup);
    module.createErrorForm();
}
