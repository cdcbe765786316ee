// kv44: the module library of the purchases entry: a purchase, debit, credit or adjustment against
// a supplier's invoice, posted to the books and the supplier's rows.
#include "TEntryForm.h"
#include "TEntry_dm.h"

#include "kit/ModuleContract.h"
#include "outside/kvtorne/kvtorne.h"

using namespace tamdesk;

TAMDESK_MODULE("kv44", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<arap::TEntry_dm>(module.owner(), arap::purchasesSide());
    module.createMainForm<arap::TEntryForm>(module, dm, &ApGetSupplier);
}
