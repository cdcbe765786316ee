// rn50: the module library of the financial statements: printing and consolidation.
#include "Trn50_frm.h"

#include "kit/ModuleContract.h"
#include "kit/RegionalSettings.h"

#include "l10n/Formatter.h"

using namespace tamdesk;

TAMDESK_MODULE("rn50", kit::HandlerStep::AfterForms)
{
    auto& form = module.createMainForm<gl::Trn50_frm>(module);
    module.createErrorForm();
    module.applyRegionalSettings = [&form] { kit::SetEditDateMasks(&form, l10n::Formatter().formats().shortDateFormat); };
}
