#pragma once
// RecordLock: a lock held by its owner (module instance), as Database::lockRecord (and, for a
// dataset's use of its table, Database::lockTableUse) gives it.
// Move-only; the lock is given back when the handle is released or destroyed: at once outside a
// transaction, at the end of the owner's open transaction inside one (so a lock never ends before
// the write it protects is committed). Giving it back works even after the Database that took it
// was closed: the handle keeps the owner's connection.
#include "db/LockManager.h"

#include <memory>
#include <vector>

namespace tamdesk::db {

class Connection;

class RecordLock {
public:
    RecordLock() = default;
    RecordLock(std::shared_ptr<Connection> connection, HeldLock lock);
    ~RecordLock();
    RecordLock(RecordLock&& other) noexcept;
    RecordLock& operator=(RecordLock&& other) noexcept;
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    bool held() const { return connection_ != nullptr; }
    const HeldLock& lock() const { return lock_; }
    // Gives the lock back now (or at the end of the open transaction); a second call does nothing.
    void release();
    // Gives back every lock of `locks` as release() does, each owner's in one request to the lock
    // manager, which gives the records of a table back to the lock file together; `locks` is then
    // empty.
    static void releaseTogether(std::vector<RecordLock>& locks);

private:
    std::shared_ptr<Connection> connection_;
    HeldLock lock_;
};

} // namespace tamdesk::db
