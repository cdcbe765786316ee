#pragma once
// The periods a ledger posts into. An account row has a column for each of periods 1 to 13 and one
// for its opening balance, which is period 0's, and every ledger posts into any of them whatever the
// number of periods of the year: that number only says where the month ends stop, and a year of
// twelve periods keeps the thirteenth for its year-end adjustments. So a ledger standing at any
// period the parameters allow can post. The posting engine refuses a line outside these periods, and
// every field where a ledger's period is set or typed reads it by the same rule.
#include "ledger/Balances.h"

#include "kit/core/TypedPeriod.h"
#include "l10n/Text.h"

namespace tamdesk::ledger {

inline constexpr int FirstPostingPeriod = 0;
inline constexpr int LastPostingPeriod = LastPeriod;

// Whether a ledger posts into `period`.
bool isPostingPeriod(int period);

// A field's rule for a typed ledger period: the periods a ledger posts into, refused in the field's
// own words ("%1" in them stands for the last of those periods).
kitcore::PeriodRule postingPeriodRule(const l10n::Text& refusal);

} // namespace tamdesk::ledger
