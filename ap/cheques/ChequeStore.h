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

// Deletes the cheque's lines, then the cheque.
void deleteCheque(db::Database& company, std::int64_t seq, kitcore::LockWait& wait);

} // namespace tamdesk::cheques
