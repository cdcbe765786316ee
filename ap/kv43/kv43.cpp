// kv43: the module library of the supplier display: the suppliers and their rows, read only,
// dragged out as text.
#include "DisplaySide.h"
#include "TDisplayForm.h"
#include "TDisplay_dm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv43", kit::HandlerStep::None)
{
    auto& dm = module.createDataModule<arap::TDisplay_dm>(module.owner(), arap::supplierDisplay());
    module.createMainForm<arap::TDisplayForm>(module, dm);
}
