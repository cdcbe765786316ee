#pragma once
// What the invoicing month end and the purges share: how a run ends, what the user is told of it,
// and the test hook that follows every row they write or delete. Each run takes the locks of the
// tables it changes through the lock-wait policy, then writes in one transaction: all of it or
// none of it.
#include "l10n/Text.h"

#include <QString>

#include <functional>
#include <string>

namespace tamdesk::inv {

enum class ClosingOutcome {
    Done,
    NotFound,         // no document carries the key: nothing to delete
    AlreadyInHistory, // the history already holds an invoice about to move: nothing moved
    OtherWorkstation, // the user gave up waiting for another workstation: nothing changed
    PeriodMoved,      // another workstation moved the period since the form showed it: nothing changed
};

struct ClosingResult {
    ClosingOutcome outcome = ClosingOutcome::Done;
    std::string invoice; // the invoice the history already holds
};

// What the user is told when a run changed nothing for a reason of its own; empty otherwise.
QString closingMessage(const ClosingResult& result);

// For tests: called inside the transaction after each row a run writes or deletes, with the number
// so far, so a test can make the run fail half-way. Empty in normal use.
void setAfterClosingWriteHook(std::function<void(int written)> hook);

} // namespace tamdesk::inv
