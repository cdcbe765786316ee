// mz50: the module library of the purge of the invoice history.
#include "Tmz50_frm.h"

#include "kit/ModuleContract.h"
#include "kit/RegionalSettings.h"

#include "l10n/Formatter.h"

using namespace tamdesk;

TAMDESK_MODULE("mz50", kit::HandlerStep::AfterForms)
{
    auto& dm = module.createDataModule<inv::Tmz50_dm>(module.owner());
    auto& form = module.createMainForm<inv::Tmz50_frm>(module, dm);
    module.createErrorForm();
    module.applyRegionalSettings = [&form] { kit::SetEditDateMasks(&form, l10n::Formatter().formats().shortDateFormat); };
}
