#pragma once
// Saving and deleting one cheque of the list, each in one transaction under the cheque's record
// lock and apchqd's write lock (waiting as `wait` says).
#include "ChequeRecords.h"

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::cheques {

// Writes the header and replaces the cheque's saved lines with `cheque.lines`, numbered 1, 2, 3 ...
// in their order. A new cheque (`isNew`) takes the highest sequence number + 1 at the time of the
// save. Returns the sequence number saved.
std::int64_t saveCheque(db::Database& company, Cheque cheque, bool isNew, kitcore::LockWait& wait);

// Inside the caller's transaction (which holds apchqd's write lock): replaces the saved lines of
// cheque `seq` with `lines`, numbered 1, 2, 3 ... in their order.
void replaceLines(db::Database& company, std::int64_t seq, const std::vector<ChequeLine>& lines);
// Inside the caller's transaction: deletes the saved lines of cheque `seq`.
void deleteLines(db::Database& company, std::int64_t seq);

// Deletes the cheque's lines, then the cheque.
void deleteCheque(db::Database& company, std::int64_t seq, kitcore::LockWait& wait);

} // namespace tamdesk::cheques
