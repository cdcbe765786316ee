#pragma once
// LockSet: the record locks (and table write locks) one posting needs, taken together. acquire()
// takes them in the engine's one fixed order (database, table, identity; a table's write lock
// before its records), all or nothing: on a conflict it gives back what it took and tries again
// as the lock-wait policy says, so two workstations that need the same records never hold half of
// them each. Everything taken is given back by release() or at the end of the set's scope (inside
// a transaction, at the end of the transaction).
#include "db/RecordLock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tamdesk::db {
class Database;
struct TableInfo;
}

namespace tamdesk::kitcore {

class LockWait;

class LockSet {
public:
    explicit LockSet(db::Database& db);
    ~LockSet();
    LockSet(const LockSet&) = delete;
    LockSet& operator=(const LockSet&) = delete;

    // Each table is looked up in the catalogue when added: inside a transaction or a read
    // snapshot, that look-up reads nothing more (the posting protocol adds its locks there).
    void add(const std::string& table, std::int64_t id);
    // The records `ids` of one table, looked up once.
    void add(const std::string& table, const std::vector<std::int64_t>& ids);
    void addTableWrite(const std::string& table);

    // Takes every listed lock (a second call takes nothing more). Raises what the policy raises
    // (ui::SilentAbort when the wait is abandoned) and any failure other than a lock conflict.
    void acquire(LockWait& wait);
    // Takes every listed lock at once, or none, waiting for nothing: false when another owner
    // holds one. Inside a write transaction too, where a conflict cannot be waited for.
    bool tryAcquire();
    bool held() const { return held_; }
    void release();
    // Whether every lock `other` lists is one this set lists too (a record under a table's write
    // lock counts only when listed itself).
    bool includes(const LockSet& other) const;

private:
    struct Entry {
        std::shared_ptr<const db::TableInfo> table;
        std::int64_t tableNo;
        bool tableWrite;
        std::int64_t id;
        auto key() const { return std::tuple(tableNo, !tableWrite, id); }
    };
    std::vector<std::tuple<std::int64_t, bool, std::int64_t>> sortedKeys() const;
    void putInOrder();
    void takeAll();
    void lockTableWrite(const db::TableInfo& table);

    db::Database& db_;
    std::vector<Entry> entries_;
    std::vector<db::RecordLock> records_;
    std::vector<std::string> tableWrites_;
    bool held_ = false;
};

} // namespace tamdesk::kitcore
