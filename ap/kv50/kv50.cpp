// kv50: the module library that numbers and prints the list of cheques, then posts it.
#include "TUpdate_dlg.h"
#include "Tkv50_dm.h"
#include "Tkv50_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv50", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<ap::Tkv50_dm>(module.owner());
    auto& update = module.createForm<ap::TUpdate_dlg>();
    module.createMainForm<ap::Tkv50_frm>(module, dm, update);
    module.createErrorForm();
}
