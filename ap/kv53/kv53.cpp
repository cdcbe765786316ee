// kv53: the module library of the supplier mailing labels.
#include "arap/labels/TLabelsForm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv53", kit::HandlerStep::AfterForms)
{
    module.createMainForm<arap::TLabelsForm>(module, arap::supplierLabelForm());
    module.createErrorForm();
}
