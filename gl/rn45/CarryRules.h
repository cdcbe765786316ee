#pragma once
// What the posting carries into the next period: a recurring entry comes back one month later and
// stays recurring; a reversing entry comes back once, as a regular entry with its debits and
// credits exchanged; a regular entry is not carried.
#include "JournalEntry.h"

#include <optional>

namespace tamdesk::gl {

// The same day one calendar month later; a day beyond the end of that month becomes its last day
// (January 31 gives February 28 or 29).
db::Date oneMonthLater(db::Date date);

// The period after `period` in a year of `periods` periods: the first one after the last.
int nextPeriod(int period, int periods);

// The entry that posting `entry` leaves in the next period, if any. `languageId` names the
// language of the regular type text that a reversal receives.
std::optional<JournalEntry> carriedEntry(const JournalEntry& entry, int periods, int languageId);

} // namespace tamdesk::gl
