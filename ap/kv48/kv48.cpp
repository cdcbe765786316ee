// kv48: the module library of the list of cheques to be issued.
#include "Tkv48_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv48", kit::HandlerStep::AfterForms)
{
    module.createMainForm<ap::Tkv48_frm>(module);
    module.createErrorForm();
}
