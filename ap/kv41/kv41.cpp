// kv41: the module library of the supplier file.
#include "Tkv41_frm.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

// The handler is in place from the form's creation on.
TAMDESK_MODULE("kv41", kit::HandlerStep::BeforeForms)
{
    auto& data = module.createDataModule<kit::TMaintenanceData>(module, "sup");
    module.createMainForm<ap::Tkv41_frm>(module, data);
    module.createErrorForm();
}
