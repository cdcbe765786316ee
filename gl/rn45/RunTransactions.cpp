/*
 * Sizes the transactions of a posting run. transactionEnd groups consecutive entries within a
 * budget of lines and accounts. linesAtPace turns the timing of the last transaction into the line
 * budget that postJournal passes to the next call of transactionEnd.
 */
#include "RunTransactions.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace tamdesk::gl {

size_t transactionEnd(const std::vector<JournalEntry>& entries, size_t first, size_t lines, size_t accounts)
{
    size_t end = first;
    size_t linesTogether = 0;
    std::set<std::int64_t> accountsTogether;
    for (; end < entries.size(); ++end) {
        std::set<std::int64_t> with = accountsTogether;
        for (const JournalLine& line : entries[end].lines)
            with.insert(line.account);
        const size_t linesWith = linesTogether + entries[end].lines.size();
        // The first entry is always taken, even if it alone exceeds either bound, so an in-range
        // `first` always moves forward.
        if (end > first && (linesWith > lines || with.size() > accounts))
            break;
        linesTogether = linesWith;
        accountsTogether = std::move(with);
    }
    return end;
}

size_t linesAtPace(const TransactionBounds& bounds, size_t lines, double ms)
{
    // A time of zero gives the most lines; 500 lines in 250 ms gives 500 × 100 / 250 = 200, which
    // lies within 100 to 10,000.
    const double atPace = ms > 0 ? double(lines) * TransactionTargetMs / ms : double(bounds.mostLines);
    return std::clamp(size_t(std::min(atPace, double(bounds.mostLines))), bounds.fewestLines, bounds.mostLines);
}

} // namespace tamdesk::gl
