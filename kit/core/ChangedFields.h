#pragma once
// Changes kept in memory while a form is open, written at Accept onto the freshly locked and
// re-read records: only the fields the user changed, so that what other workstations wrote
// meanwhile (the next invoice or cheque number) stays. A field that the user changed and another
// workstation changed too is a conflict: nothing is written, and the caller shows the other's value.
// No screen: the waiting for locks is the caller's lock-wait policy.
#include "db/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {

class LockWait;

// One record as the form read it, and the fields the user changed.
struct RecordEdit {
    db::Database* database = nullptr;
    std::string table;
    std::optional<std::int64_t> id; // none: the table held no row, and Accept inserts one
    std::map<std::string, db::Value> read;
    std::map<std::string, db::Value> changes;
};

struct FieldConflict {
    RecordEdit* record;
    std::string field;
    db::Value current; // what the other workstation wrote
};

// Locks every changed record of a database all at once (waiting as `wait` says), re-reads them, and
// writes the changes in one transaction per database, in the order the records' databases first
// appear; then `read` holds what was written and `changes` is empty. On conflicts nothing is
// written.
std::vector<FieldConflict> writeChanges(const std::vector<RecordEdit*>& records, LockWait& wait);

} // namespace tamdesk::kitcore
