#pragma once
// Saving and deleting one cheque of the list with its lines, each in one transaction under the
// locks of the cheque and of its stored lines (kitcore::writeWithLines, waiting as `wait` says).
// The header row is written by the caller (the editor posts the record it holds in edit) inside
// that transaction.
#include "ChequeRecords.h"

#include <functional>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::cheques {

// `headerId` is the identity of the cheque's apchqh row, none for a new cheque. `writeHeader`
// writes the header and returns its sequence number (a new cheque takes highestSequence() + 1
// there); the saved lines of that number are then replaced by `lines`, numbered 1, 2, 3 ... in
// their order. Returns the sequence number saved.
std::int64_t saveCheque(db::Database& company, std::optional<std::int64_t> headerId, const std::vector<ChequeLine>& lines,
                        kitcore::LockWait& wait, const std::function<std::int64_t()>& writeHeader);

// Deletes the lines of cheque `seq`, then runs `removeHeader` to delete its row `headerId`.
void deleteCheque(db::Database& company, std::int64_t headerId, std::int64_t seq, kitcore::LockWait& wait,
                  const std::function<void()>& removeHeader);

} // namespace tamdesk::cheques
