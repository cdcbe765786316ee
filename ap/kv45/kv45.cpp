// kv45: the module library of the cash disbursements: money paid to a supplier and applied to its
// open invoices, or not to a supplier and only distributed to accounts, posted to the books.
#include "ReceiptSide.h"
#include "TReceiptForm.h"
#include "TReceipt_dm.h"

#include "kit/ModuleContract.h"
#include "outside/kvtorne/kvtorne.h"

using namespace tamdesk;

TAMDESK_MODULE("kv45", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<arap::TReceipt_dm>(module.owner(), arap::disbursementsSide());
    module.createMainForm<arap::TReceiptForm>(module, dm, &ApGetSupplier);
}
