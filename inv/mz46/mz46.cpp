// mz46: the module library of the list of documents by product.
#include "Tmz46_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("mz46", kit::HandlerStep::AfterForms)
{
    module.createMainForm<inv::Tmz46_frm>(module);
    module.createErrorForm();
}
