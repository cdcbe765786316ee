#pragma once
// The general journal posting run, without a window: every entry of the ledger's current period
// goes to the books through the posting engine; in the same transaction the posted entries and
// their lines are deleted and the entries they carry into the next period are written. Everything
// is checked before anything is written: a missing account, an unbalanced entry or a carried entry
// whose key is already taken stops the run with a message naming the entry, and nothing changes.
#include "JournalEntry.h"

#include "ledger/Posting.h"

#include <QString>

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
// entries posted are those the journal holds under the run's locks, inside its transaction: runs
// started at once on one journal post each entry once, and the later ones find nothing left.
// `languageId` is the user's: it names the regular type that reversals receive and the language of
// the refusals. Returns how many entries were posted.
int postJournal(db::Database& company, int languageId, kitcore::LockWait& wait);

} // namespace tamdesk::gl
