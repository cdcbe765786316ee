/*
 * Works out what posting an entry leaves in the next period. carriedEntry classes the entry by its
 * type text through entryTypeOf and moves it to the next period with nextPeriod. A recurring entry
 * also gets a new date from oneMonthLater, which uses daysInMonth to find the end of the month.
 */
#include "CarryRules.h"

#include <algorithm>
#include <utility>

namespace tamdesk::gl {

namespace {
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 2100 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1 to 12, since it indexes the table as month - 1.
    return month == 2 && leap ? 29 : days[month - 1];
}
} // namespace

db::Date oneMonthLater(db::Date date)
{
    const int year = date.month() == 12 ? date.year() + 1 : date.year();
    const int month = date.month() == 12 ? 1 : date.month() + 1;
    return db::Date(year, month, std::min(date.day(), daysInMonth(year, month)));
}

int nextPeriod(int period, int periods)
{
    // Any period at or past the last one wraps to 1; period 0 of 12 gives 1, and 13 of 12 also
    // gives 1.
    return period + 1 <= periods ? period + 1 : 1;
}

std::optional<JournalEntry> carriedEntry(const JournalEntry& entry, int periods, int languageId)
{
    const EntryType type = entryTypeOf(entry.type);
    if (type == EntryType::Regular)
        return std::nullopt;
    JournalEntry carried = entry;
    carried.period = nextPeriod(entry.period, periods);
    if (type == EntryType::Recurring) {
        carried.date = oneMonthLater(entry.date);
        return carried;
    }
    // A reversal comes back under the regular type text in the given language, so the next posting
    // does not carry it again; its date is kept.
    carried.type = entryTypeText(EntryType::Regular).in(languageId).toStdString();
    // The totals are exchanged as they stand, not added up again from the lines.
    std::swap(carried.totalDebit, carried.totalCredit);
    for (JournalLine& line : carried.lines)
        std::swap(line.debit, line.credit);
    return carried;
}

} // namespace tamdesk::gl
