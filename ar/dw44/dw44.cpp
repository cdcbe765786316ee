// dw44: the module library of the client display: the clients and their rows, read only, dragged
// out as text.
#include "DisplaySide.h"
#include "TDisplayForm.h"
#include "TDisplay_dm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("dw44", kit::HandlerStep::None)
{
    auto& dm = module.createDataModule<arap::TDisplay_dm>(module.owner(), arap::clientDisplay());
    module.createMainForm<arap::TDisplayForm>(module, dm);
}
