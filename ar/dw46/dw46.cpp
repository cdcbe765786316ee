// dw46: the module library of the cash receipts: money received from a client and applied to its
// open invoices, or not from a client and only distributed to accounts, posted to the books.
#include "ReceiptSide.h"
#include "TReceiptForm.h"
#include "TReceipt_dm.h"

#include "kit/ModuleContract.h"
#include "outside/dwsaple/dwsaple.h"

using namespace tamdesk;

TAMDESK_MODULE("dw46", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<arap::TReceipt_dm>(module.owner(), arap::receiptsSide());
    module.createMainForm<arap::TReceiptForm>(module, dm, &ArGetClient);
}
