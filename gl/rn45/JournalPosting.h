#pragma once
// The general journal posting run, without a window: every entry of the ledger's current period
// goes to the books through the posting engine, in transactions of bounded length
// (RunTransactions.h); in the transaction that posts an entry, the entry and its lines are deleted
// and the entry it carries into the next period is written. Whenever the run stops (a refusal, a
// failure, a workstation that dies), each entry is either posted and gone from the journal or
// unposted and kept, and a new run posts the rest. The whole journal is checked before anything is
// written: a missing account, an unbalanced entry or a carried entry whose key is already taken
// stops the run with a message naming the entry, and nothing changes. Each transaction checks its
// entries again under its locks, as the journal and the chart then stand: when another workstation
// changed them meanwhile so that an entry can no longer be posted, the run stops there with that
// message, its earlier transactions posted.
#include "JournalEntry.h"
#include "RunTransactions.h"

#include "ledger/Posting.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::gl {

// A run refused before anything was written; the message is in the user's language.
class JournalPostingRefused : public std::runtime_error {
public:
    explicit JournalPostingRefused(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The entries of a period with their lines, in key order, as the journal tables hold them.
std::vector<JournalEntry> readEntries(db::Database& company, int period);

// What the books receive for the entries: one engine entry per journal entry, one general-journal
// line per journal line (debit − credit), with the entry's reference, date, type and memo.
ledger::Posting ledgerPosting(const std::vector<JournalEntry>& entries, int period);

// Posts the current period's entries, waiting for other workstations' locks as `wait` says. The
// run posts the entries the journal holds as it begins; each transaction posts those of its entries
// the journal still holds under its locks: runs started at once on one journal post each entry
// once, and an entry written meanwhile waits for the next run. `languageId` is the user's: it names
// the regular type that reversals receive and the language of the refusals. Returns how many
// entries were posted.
int postJournal(db::Database& company, int languageId, kitcore::LockWait& wait,
                const TransactionBounds& bounds = {});

// For tests: called after each transaction of a run commits, with the entries posted so far, so a
// test can change the books between two transactions (or its process die there). Empty in normal
// use.
void setAfterTransactionHook(std::function<void(int entriesPosted)> hook);

} // namespace tamdesk::gl
