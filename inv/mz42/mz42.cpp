// mz42: the entry of invoices, orders and quotes of the current company.
#include "Tmz42_dm.h"
#include "Tmz42_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("mz42", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<inv::Tmz42_dm>(module.owner());
    module.createMainForm<inv::Tmz42_frm>(module, dm);
    module.createErrorForm();
}
