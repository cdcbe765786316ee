#include "ledger/PostingEngine.h"

#include "ledger/PostingWriter.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/ReadSnapshot.h"

#include <optional>

namespace tamdesk::ledger {

void addLocks(const PreparedPosting& posting, kitcore::LockSet& locks)
{
    if (posting.accounts.size() > AccountLockLimit)
        locks.addTableWrite("glm");
    else
        for (const auto& [number, account] : posting.accounts)
            locks.add("glm", account.id);
    for (const auto& made : posting.lines)
        if (made.existingId != 0)
            locks.add("gla", made.existingId);
}

void post(db::Database& company, const Posting& posting, kitcore::LockSet& locks, kitcore::LockWait& wait,
          const std::function<void()>& callerWrites)
{
    std::optional<PreparedPosting> prepared;
    {
        // One read lock for every check instead of one per statement.
        db::ReadSnapshot snapshot(company);
        prepared = preparePosting(company, posting);
        addLocks(*prepared, locks); // listed in the snapshot, taken after it
    }
    kitcore::postAtomically(company, locks, wait, [&] {
        writePosting(company, *prepared, false);
        if (callerWrites)
            callerWrites();
    });
}

} // namespace tamdesk::ledger
