#pragma once
// The posting engine: the one way amounts go into the books. A posting is checked first (accounts,
// periods, balance, amounts that fit), then every lock it needs is taken with the caller's own,
// then it is written in one transaction together with the caller's own writes, and committed: all
// or nothing, so a re-run after a failure posts nothing twice.
//
// A caller with checks of its own (what the books must still hold for its writes) posts through
// CheckedPosting (ledger/CheckedPosting.h), which keeps these steps, the read snapshot of its checks
// and their second round under the locks for it.
#include "ledger/Posting.h"
#include "ledger/PreparedPosting.h"

#include <functional>

namespace tamdesk::kitcore {
class LockSet;
class LockWait;
}

namespace tamdesk::ledger {

// Past this many accounts a posting locks the whole chart of accounts for writing instead of one
// row per account: each record lock costs more the more locks are held.
inline constexpr size_t AccountLockLimit = 100;

// Adds the locks a prepared posting needs: its accounts' rows of glm (or glm's table write lock
// past `accountLockLimit` accounts) and the posted lines it adds to.
void addLocks(const PreparedPosting& posting, kitcore::LockSet& locks, size_t accountLockLimit = AccountLockLimit);

// Checks, locks (the posting's and those the caller put in `locks`), and writes the posting and
// `callerWrites` in one transaction, waiting for locks as `wait` says. PostingError before anything
// is written when the posting cannot be posted; any other failure rolls everything back.
// The posting's reads (its accounts, periods and the lines it adds to) see one state of the books.
void post(db::Database& company, const Posting& posting, kitcore::LockSet& locks, kitcore::LockWait& wait,
          const std::function<void()>& callerWrites = {});

} // namespace tamdesk::ledger
