#include "ledger/PostingEngine.h"

#include "ledger/PostingWriter.h"

#include "db/Database.h"
#include "db/Transaction.h"

namespace tamdesk::ledger {

void addLocks(const PreparedPosting& posting, PostingLocks& locks)
{
    if (posting.accounts.size() > AccountLockLimit)
        locks.addTableWrite("glm");
    else
        for (const auto& [account, id] : posting.accounts)
            locks.add("glm", id);
    for (const auto& made : posting.lines)
        if (made.existingId != 0)
            locks.add("gla", made.existingId);
}

void post(db::Database& company, const Posting& posting, PostingLocks& locks, const LockRetry& retry,
          const std::function<void()>& callerWrites)
{
    const auto prepared = preparePosting(company, posting);
    addLocks(prepared, locks);
    locks.acquire(retry);
    db::Transaction transaction(company);
    writePosting(company, prepared);
    if (callerWrites)
        callerWrites();
    transaction.commit();
}

} // namespace tamdesk::ledger
