/*
 * Tells whether a period lies in the posting range, bounds included, and builds the matching
 * period rule with the given refusal.
 */
#include "ledger/PostingPeriods.h"

namespace tamdesk::ledger {

bool isPostingPeriod(int period)
{
    return period >= FirstPostingPeriod && period <= LastPostingPeriod;
}

kitcore::PeriodRule postingPeriodRule(const l10n::Text& refusal)
{
    return {FirstPostingPeriod, LastPostingPeriod, false, refusal};
}

} // namespace tamdesk::ledger
