// rn45: the module library of the general journal posting.
#include "Trn45_dm.h"
#include "Trn45_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

// No application exception handler: an engine error is shown and the form stays open.
TAMDESK_MODULE("rn45", kit::HandlerStep::None)
{
    auto& dm = module.createDataModule<gl::Trn45_dm>(module.owner());
    module.createMainForm<gl::Trn45_frm>(module, dm);
}
