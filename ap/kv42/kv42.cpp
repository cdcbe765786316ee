// kv42: the module library of the list of suppliers.
#include "Tkv42_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv42", kit::HandlerStep::AfterForms)
{
    module.createMainForm<ap::Tkv42_frm>(module);
    module.createErrorForm();
}
