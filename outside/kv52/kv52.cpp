// kv52: the end of year of accounts payable, as far as the system needs it (see EndOfYearFlag.h).
#include "outside/common/ControlRecordStep.h"
#include "outside/common/EndOfYearFlag.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("kv52", kit::HandlerStep::AfterForms)
{
    outside::createControlRecordStep(module, outside::endOfYearStep({"Tkv52_frm", "Ctrl_eom_ap",
                                                                     {"Accounts payable end of year", "Fin d'année des comptes fournisseurs"},
                                                                     {"accounts payable", "comptes fournisseurs"}}));
}
