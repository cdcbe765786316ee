/*
 * Lists the locks a prepared posting needs and posts it. The posting is prepared inside one read
 * snapshot, its locks join the caller's, and its write and the caller's writes then run together
 * under postAtomically.
 */
#include "ledger/PostingEngine.h"

#include "ledger/PostingWriter.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/ReadSnapshot.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tamdesk::ledger {

void addLocks(const PreparedPosting& posting, kitcore::LockSet& locks, size_t accountLockLimit)
{
    // Past the limit, one table write lock on glm replaces the per-account record locks. At
    // exactly the limit, rows are still locked one by one.
    if (posting.accounts.size() > accountLockLimit) {
        locks.addTableWrite("glm");
    } else {
        std::vector<std::int64_t> rows;
        rows.reserve(posting.accounts.size());
        for (const auto& [number, account] : posting.accounts)
            rows.push_back(account.id);
        locks.add("glm", rows);
    }
    std::vector<std::int64_t> lines;
    // Only lines that add to an existing posted line are locked. Lines written new carry
    // existingId 0.
    for (const auto& made : posting.lines)
        if (made.existingId != 0)
            lines.push_back(made.existingId);
    locks.add("gla", lines);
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
        // This is false because the books may have changed since the snapshot, so account rows are
        // added to as they stand.
        writePosting(company, *prepared, false);
        if (callerWrites)
            callerWrites();
    });
}

} // namespace tamdesk::ledger
