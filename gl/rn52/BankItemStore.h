#pragma once
// The bank items of concil as the reconciliation reads and changes them. Tagging several items and
// removing the reconciled ones are each one atomic write: the items' record locks first, then one
// transaction, so a failure part way leaves every item as it was.
#include "ReconciliationRules.h"

#include <cstdint>
#include <vector>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::gl {

class BankItemStore {
public:
    explicit BankItemStore(db::Database& company) : company_(company) {}

    // Every item, in the table's key order (type, reference, ...).
    std::vector<ReconciliationItem> read();
    // Sets or clears the tag of the items named.
    void setTagged(const std::vector<std::int64_t>& ids, bool tagged, kitcore::LockWait& wait);
    // Removes those of the items named that are still tagged, as read under their locks in the
    // transaction that removes them: all of them or none.
    void removeTagged(const std::vector<std::int64_t>& ids, kitcore::LockWait& wait);

private:
    db::Database& company_;
};

} // namespace tamdesk::gl
