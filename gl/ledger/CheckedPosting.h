#pragma once
// CheckedPosting: how a posting with checks of its own reads, locks and writes the books. The caller
// gives one check function, which reads the books and decides what the posting writes (its plan:
// the caller's writes and the ledger posting), the locks its writes need, the writes themselves, and
// how it words the engine's refusal. post() then:
//  1. in one snapshot of the books (db::CheckingSnapshot), runs the check, prepares the ledger
//     posting (preparePosting) and lists the locks. Where that snapshot is a transaction that shuts
//     out every other writer (a file's), it tries to take every lock (the caller's and the ledger
//     posting's) at once, without waiting; when it can, nothing can have changed since the check,
//     and the posting is written in it as at 4 and committed;
//  2. otherwise ends the snapshot, then takes every lock, waiting as the LockWait says;
//  3. begins the transaction. When the books are no longer just as the snapshot read them
//     (Database::unchangedSince: always so on a server), it runs the same check again, under the
//     locks. A plan that needs a lock not taken, or posts another ledger posting than the one
//     prepared (which is not prepared again inside the transaction: its accounts and the lines it
//     adds to are locked), writes nothing, and the posting starts over at 1; any other plan is the
//     one written. When nothing changed, what the snapshot read still holds and the check is not
//     run again;
//  4. writes the ledger posting (adding to the account rows as the snapshot read them when nothing
//     changed, else as they stand), then the caller's writes, and commits.
// No lock is waited for inside the snapshot or the transaction (the file's write lock aside, which
// every write transaction waits for as it begins). A refusal or any other failure rolls everything
// back and propagates.
#include "ledger/Posting.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "ledger/PostingWriter.h"
#include "ledger/PreparedPosting.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "db/CheckingSnapshot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::ledger {

// `Plan` is the caller's, with a member `std::optional<Posting> posting`: what it posts to the
// ledger (none: nothing).
template <typename Plan>
struct CheckedPosting {
    // Reads the books and decides; refuses by throwing. It only reads, tables and no query: it runs
    // in a snapshot that may be a write transaction, and again inside the write transaction.
    std::function<Plan()> check;
    // Adds to `locks` those the caller's writes of `plan` need.
    std::function<void(const Plan& plan, kitcore::LockSet& locks)> lock;
    // The caller's writes of `plan`, after its ledger posting, under the locks. `inCheckSnapshot`:
    // they run in the snapshot the check read in, a transaction that shut out every other writer
    // from before the check on (step 1), so nothing the check read can have changed; false after a
    // wait, and always on a server.
    std::function<void(const Plan& plan, bool inCheckSnapshot)> write;
    // Throws the caller's refusal for the engine's refusal of `plan`'s ledger posting.
    std::function<void(const PostingError& error, const Plan& plan)> refuse;
    // Up to this many accounts the ledger posting locks its accounts' rows, past it the whole chart
    // (addLocks).
    size_t accountLockLimit = AccountLockLimit;

    // Returns the plan written.
    Plan post(db::Database& company, kitcore::LockWait& wait) const
    {
        for (;;)
            if (std::optional<Plan> written = postAsChecked(company, wait))
                return std::move(*written);
    }

private:
    // One round: none when the plan checked under the locks cannot be written under them (nothing
    // written).
    std::optional<Plan> postAsChecked(db::Database& company, kitcore::LockWait& wait) const
    {
        std::optional<Plan> first;
        std::optional<PreparedPosting> prepared;
        std::optional<std::uint64_t> state;
        kitcore::LockSet locks(company);
        {
            db::CheckingSnapshot snapshot(company);
            first = check();
            if (first->posting)
                refusing(*first, [&] { prepared = preparePosting(company, *first->posting); });
            addLocks(*first, prepared, locks); // listed in the snapshot, taken in it or after it
            state = snapshot.state();
            if (snapshot.writable() && locks.tryAcquire()) {
                writeChecked(company, *first, prepared, true, true);
                snapshot.commit();
                locks.release();
                return first;
            }
        }
        std::optional<Plan> again;
        bool asChecked = true;
        kitcore::postAtomically(company, locks, wait, [&] {
            again.reset(); // a busy database runs the transaction again from here
            asChecked = true;
            if (!company.unchangedSince(state)) { // asked before this transaction writes anything
                again = check();
                kitcore::LockSet needed(company);
                addLocks(*again, prepared, needed);
                asChecked = again->posting == first->posting && locks.includes(needed);
                if (!asChecked)
                    return;
            }
            writeChecked(company, again ? *again : *first, prepared, !again, false);
        });
        if (!asChecked)
            return std::nullopt;
        return again ? std::move(again) : std::move(first);
    }

    // Step 4, but the commit.
    void writeChecked(db::Database& company, const Plan& plan, const std::optional<PreparedPosting>& prepared,
                      bool unchangedSincePrepared, bool inCheckSnapshot) const
    {
        if (prepared)
            refusing(plan, [&] { writePosting(company, *prepared, unchangedSincePrepared); });
        write(plan, inCheckSnapshot);
    }

    void addLocks(const Plan& plan, const std::optional<PreparedPosting>& posting, kitcore::LockSet& locks) const
    {
        lock(plan, locks);
        if (posting)
            ledger::addLocks(*posting, locks, accountLockLimit);
    }

    template <typename Step>
    void refusing(const Plan& plan, const Step& step) const
    {
        try {
            step();
        } catch (const PostingError& error) {
            refuse(error, plan);
            throw;
        }
    }
};

} // namespace tamdesk::ledger
