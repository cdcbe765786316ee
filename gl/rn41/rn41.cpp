// rn41: the module library of the chart of accounts.
#include "Trn41_dm.h"
#include "Trn41_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn41", kit::HandlerStep::None)
{
    auto& dm = module.createDataModule<gl::Trn41_dm>(module.owner());
    module.createMainForm<gl::Trn41_frm>(module, dm);
    module.errorForm();
}
