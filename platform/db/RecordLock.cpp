#include "db/RecordLock.h"

#include "db/Connection.h"

#include <utility>

namespace tamdesk::db {

RecordLock::RecordLock(std::shared_ptr<Connection> connection, HeldLock lock)
    : connection_(std::move(connection)), lock_(std::move(lock))
{
}

RecordLock::~RecordLock()
{
    try {
        release();
    } catch (...) {
        // A lock that cannot be given back goes with its owner at the latest.
    }
}

RecordLock::RecordLock(RecordLock&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)), lock_(std::move(other.lock_))
{
}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept
{
    if (this != &other) {
        try {
            release();
        } catch (...) {
            // As in the destructor.
        }
        connection_ = std::exchange(other.connection_, nullptr);
        lock_ = std::move(other.lock_);
    }
    return *this;
}

void RecordLock::release()
{
    if (!connection_)
        return;
    auto connection = std::exchange(connection_, nullptr);
    connection->releaseAtEnd([lock = lock_] { LockManager::instance().release(lock); });
}

} // namespace tamdesk::db
