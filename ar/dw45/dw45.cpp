// dw45: the module library of the sales entry: a sale, debit, credit or adjustment against a
// client's invoice, posted to the books and the client's rows.
#include "TEntryForm.h"
#include "TEntry_dm.h"

#include "kit/ModuleContract.h"
#include "outside/dwsaple/dwsaple.h"

using namespace tamdesk;

TAMDESK_MODULE("dw45", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<arap::TEntry_dm>(module.owner(), arap::salesSide());
    module.createMainForm<arap::TEntryForm>(module, dm, &ArGetClient);
}
