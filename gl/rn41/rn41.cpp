// rn41: the module library of the chart of accounts.
#include "Trn41_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn41", kit::HandlerStep::None)
{
    // The data root holds the company list, which names the retained-earnings account.
    auto& data = module.createDataModule<kit::TMaintenanceData>(module, "glm", true);
    module.createMainForm<gl::Trn41_frm>(module, data);
    module.createErrorForm();
}
