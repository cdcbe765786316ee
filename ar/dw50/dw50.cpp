// dw50: the module library of the client mailing labels.
#include "arap/labels/TLabelsForm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("dw50", kit::HandlerStep::AfterForms)
{
    module.createMainForm<arap::TLabelsForm>(module, arap::clientLabelForm());
    module.createErrorForm();
}
