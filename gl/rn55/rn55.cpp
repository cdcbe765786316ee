// rn55: the module library of the chart of accounts report.
#include "Trn55_dm.h"
#include "Trn55_frm.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn55", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<gl::Trn55_dm>(module.owner());
    module.createMainForm<gl::Trn55_frm>(module, dm);
    module.errorForm();
}
