// rn43: the module library of the general journal entries of the current period.
#include "Trn43_dm.h"
#include "Trn43_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

// No application exception handler: an engine error is shown and the entry stays open.
TAMDESK_MODULE("rn43", kit::HandlerStep::None)
{
    auto& dm = module.createDataModule<gl::Trn43_dm>(module.owner());
    module.createMainForm<gl::Trn43_frm>(module, dm);
}
