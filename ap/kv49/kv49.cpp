// kv49: the module library of the cheque editor.
#include "Tkv49_dm.h"
#include "Tkv49_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv49", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<ap::Tkv49_dm>(module.owner());
    module.createMainForm<ap::Tkv49_frm>(module, dm);
    module.createErrorForm();
}
