// rn53: the general ledger's end of month (see LedgerEndOfMonth.h).
#include "outside/common/ControlRecordStep.h"
#include "outside/common/LedgerEndOfMonth.h"

#include "kit/ModuleContract.h"

using namespace tamdesk;

TAMDESK_MODULE("rn53", kit::HandlerStep::AfterForms)
{
    outside::createControlRecordStep(module, outside::ledgerEndOfMonth());
}
