#pragma once
// How a posting run splits the journal into transactions of bounded length: a run writes one
// transaction after another, each holding the file (or the server's schema) only for a moment, so
// another workstation's posting never waits for the whole run. Each entry goes whole into one
// transaction, with its removal from the journal; as many entries go together as fit the bounds,
// and an entry that alone does not fit goes alone. The lines a transaction may hold follow the
// pace of the one before, so each takes about `TransactionTargetMs` on a fast machine or a loaded
// one, on a small ledger or a large one.
#include "JournalEntry.h"

#include <cstddef>
#include <vector>

namespace tamdesk::gl {

// Another workstation's posting waits for the file no longer than about one transaction and a
// pause of the run's (db/GivingWay.h). Shorter transactions would be more, each writing again the
// ledger's index pages the others wrote.
inline constexpr double TransactionTargetMs = 100;

struct TransactionBounds {
    // The lines of a transaction: the first one's, and the least and most the pace can give.
    size_t fewestLines = 100;
    size_t mostLines = 10'000;
    // Up to this many accounts a transaction locks its accounts' rows, not the whole chart (on a
    // file a record lock costs about the same however many are held), so a posting of other
    // accounts meanwhile never waits for the run's locks.
    size_t accounts = 1000;
};

// The end of the transaction that begins with `entries[first]`: the entries from there that fit
// `lines` lines and `accounts` accounts together, at least one.
size_t transactionEnd(const std::vector<JournalEntry>& entries, size_t first, size_t lines, size_t accounts);

// The lines the next transaction may hold, the last one having written `lines` lines in `ms`
// milliseconds: as many as take about TransactionTargetMs at that pace, within the bounds.
size_t linesAtPace(const TransactionBounds& bounds, size_t lines, double ms);

} // namespace tamdesk::gl
