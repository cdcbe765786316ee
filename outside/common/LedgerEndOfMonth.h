#pragma once
// The general ledger's end of month, as far as the system needs it: the ledger's current period in
// the control record moves on by one, never beyond the number of periods of the year, never while
// general journal entries of the period wait to be posted (once the period has moved on, the
// journal posting would never reach them), and only from the period the window showed.
#include "ControlRecordRun.h"

namespace tamdesk::outside {

ControlRecordStep ledgerEndOfMonth();

} // namespace tamdesk::outside
