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
    std::vector<HeldLock> held;
    held.push_back(std::move(lock_));
    connection->levels().releaseAtEnd(std::move(held));
}

void RecordLock::releaseTogether(std::vector<RecordLock>& locks)
{
    for (;;) {
        // The locks of one connection (one owner), in the order they were taken.
        std::shared_ptr<Connection> connection;
        std::vector<HeldLock> held;
        held.reserve(locks.size());
        for (RecordLock& lock : locks) {
            if (!lock.connection_ || (connection && lock.connection_ != connection))
                continue;
            connection = std::exchange(lock.connection_, nullptr);
            held.push_back(std::move(lock.lock_));
        }
        if (!connection)
            break;
        connection->levels().releaseAtEnd(std::move(held));
    }
    locks.clear();
}

} // namespace tamdesk::db
