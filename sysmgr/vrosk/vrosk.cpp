// vrosk: the module library of company maintenance.
#include "CreationDialogs.h"
#include "Tvrosk_dm.h"
#include "Tvrosk_frm.h"

#include "kit/FieldFormatting.h"
#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("vrosk", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<sysmgr::Tvrosk_dm>(module.owner(), module.dataRoot());
    auto& updateForm = module.createForm<sysmgr::TUpdateForm>();
    auto& copyForm = module.createForm<sysmgr::TCopy_data>();
    module.createMainForm<sysmgr::Tvrosk_frm>(module, dm, updateForm, copyForm);
}
