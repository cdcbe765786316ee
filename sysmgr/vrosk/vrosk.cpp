// vrosk: the module library of company maintenance.
#include "CreationDialogs.h"
#include "Tvrosk_dm.h"
#include "Tvrosk_frm.h"

#include "kit/FieldFormatting.h"
#include "kit/ModuleInstance.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk;
    return kit::RunModule(link, [](kit::ModuleInstance& module) {
        auto& dm = module.createDataModule<sysmgr::Tvrosk_dm>(module.owner(), module.dataRoot());
        auto& updateForm = module.createForm<sysmgr::TUpdateForm>();
        auto& copyForm = module.createForm<sysmgr::TCopy_data>();
        module.createMainForm<sysmgr::Tvrosk_frm>(module, dm, updateForm, copyForm);
        module.installExceptionHandler();
    });
}
