// rn46: the module library of the transaction journals.
#include "Trn46_frm.h"

#include "kit/ModuleContract.h"
#include "kit/RegionalSettings.h"
#include "l10n/Formatter.h"

using namespace tamdesk;

TAMDESK_MODULE("rn46", kit::HandlerStep::AfterForms)
{
    auto& form = module.createMainForm<gl::Trn46_frm>(module);
    // Whenever regional settings are applied, the form's date edits take the current short date
    // format as their mask, replacing the day-first mask they were designed with.
    module.applyRegionalSettings = [&form] { kit::SetEditDateMasks(&form, l10n::Formatter().formats().shortDateFormat); };
    module.createErrorForm();
}
