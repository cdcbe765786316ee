#pragma once
// The invoicing end of month on the ledgers' shared form: its names, help, texts and run.
#include "arap/monthend/TMonthEndForm.h"

namespace tamdesk::inv {

const arap::MonthEndSetup& invoicingMonthEnd();

} // namespace tamdesk::inv
