#pragma once
// Writes a prepared posting: adds its amounts to the period columns of glm, writes its new lines
// to gla (and adds to the lines it names), and its bank items to concil. The only code that adds
// posted amounts to the books. It runs inside a transaction that writes the shared file, with the
// locks of the posting held; a failure raises and leaves the rolling back to that transaction.
#include <functional>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

struct PreparedPosting;

// `unchangedSincePrepared`: nothing was written to the books since the posting was prepared (in
// the same snapshot), so the account rows still hold what it read and are not read again.
void writePosting(db::Database& company, const PreparedPosting& posting, bool unchangedSincePrepared);

// For tests: called after each row the posting writes, with the number of rows written so far,
// so a test can make a posting fail (or its process die) half-way. Empty in normal use.
void setAfterWriteHook(std::function<void(int rowsWritten)> hook);

} // namespace tamdesk::ledger
