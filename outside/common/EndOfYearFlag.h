#pragma once
// The stand-ins for the year ends of receivables and payables, as far as the system needs them:
// each sets its ledger's end-of-year flag in the control record, which the general ledger's year
// end requires and clears.
#include "ControlRecordRun.h"

namespace tamdesk::outside {

struct EndOfYearLedger {
    const char* formName;
    const char* flagField; // Ctrl_eom_ar or Ctrl_eom_ap
    l10n::Text caption;
    l10n::Text ledger; // the ledger's name inside a sentence
};

ControlRecordStep endOfYearStep(const EndOfYearLedger& ledger);

} // namespace tamdesk::outside
