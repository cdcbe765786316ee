// dw52: the end of year of accounts receivable, as far as the system needs it (see EndOfYearFlag.h).
#include "outside/common/ControlRecordStep.h"
#include "outside/common/EndOfYearFlag.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("dw52", kit::HandlerStep::AfterForms)
{
    outside::createControlRecordStep(module, outside::endOfYearStep({"Tdw52_frm", "Ctrl_eom_ar",
                                                                     {"Accounts receivable end of year", "Fin d'année des comptes clients"},
                                                                     {"accounts receivable", "comptes clients"}}));
}
