/*
 * Collects lock requests as entries keyed by table number, lock kind and identity, then takes them
 * in sorted order and gives back all that was taken when any one fails. acquire waits through
 * retryWhileLocked, while tryAcquire makes one attempt and reports a conflict as false. Record
 * locks taken are kept as handles and table write locks by table name, so release and the
 * destructor give back what was taken.
 */
#include "kit/core/LockSet.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "core/Error.h"

#include <algorithm>
#include <tuple>

namespace tamdesk::kitcore {

LockSet::LockSet(db::Database& db) : db_(db) {}

LockSet::~LockSet()
{
    try {
        release();
    } catch (...) {
        // The owner gives back whatever is left when it goes.
    }
}

void LockSet::add(const std::string& table, std::int64_t id)
{
    auto info = db_.catalogue().info(table);
    const std::int64_t tableNo = info->tableNo;
    // tableWrite false makes the key's middle element true, so each record sorts after its table's
    // write lock, whose element is false.
    entries_.push_back({std::move(info), tableNo, false, id});
}

void LockSet::add(const std::string& table, const std::vector<std::int64_t>& ids)
{
    if (ids.empty())
        return;
    const auto info = db_.catalogue().info(table);
    entries_.reserve(entries_.size() + ids.size());
    for (const std::int64_t id : ids)
        entries_.push_back({info, info->tableNo, false, id});
}

void LockSet::addTableWrite(const std::string& table)
{
    auto info = db_.catalogue().info(table);
    const std::int64_t tableNo = info->tableNo;
    // The id 0 only completes the key: a table write lock names no record.
    entries_.push_back({std::move(info), tableNo, true, 0});
}

void LockSet::acquire(LockWait& wait)
{
    // After release, held_ is false again but the entries stay, so the next acquire takes them all
    // anew.
    if (held_)
        return;
    putInOrder();
    retryWhileLocked(wait, [this] { takeAll(); });
    held_ = true;
}

bool LockSet::tryAcquire()
{
    if (held_)
        return true;
    putInOrder();
    try {
        takeAll();
    } catch (const db::EDBEngineError& e) {
        // A conflict, or any lock refused inside a write transaction (taken again outside it, a
        // refusal other than a conflict is raised there).
        if (e.isRetryable() || e.is(db::ErrorCode::LockInsideTransaction))
            return false;
        throw;
    }
    held_ = true;
    return true;
}

void LockSet::putInOrder()
{
    // Sorting gives the fixed order, and erasing equal neighbours drops a lock added twice, so
    // this set never locks one record twice.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key() < b.key(); });
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return a.key() == b.key(); }),
                   entries_.end());
}

bool LockSet::includes(const LockSet& other) const
{
    // Both lists are sorted and without duplicates, as std::includes requires.
    const auto mine = sortedKeys();
    const auto theirs = other.sortedKeys();
    return std::includes(mine.begin(), mine.end(), theirs.begin(), theirs.end());
}

std::vector<std::tuple<std::int64_t, bool, std::int64_t>> LockSet::sortedKeys() const
{
    std::vector<std::tuple<std::int64_t, bool, std::int64_t>> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_)
        keys.push_back(entry.key());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Another workstation's records (or its own write lock) in the way of a table write lock are waited
// for like a locked record.
void LockSet::lockTableWrite(const db::TableInfo& table)
{
    try {
        db_.lockTableWrite(table);
    } catch (const db::EDBEngineError& e) {
        if (!e.is(db::ErrorCode::TableLocked))
            throw;
        // Raised again as a record conflict, so retryWhileLocked and tryAcquire handle it as they
        // do a locked record.
        throw e.with(db::ErrorCode::RecordLocked,
                     "Records of the table " + table.definition.name + " are locked by another user.");
    }
}

void LockSet::takeAll()
{
    records_.reserve(entries_.size());
    try {
        for (const auto& entry : entries_) {
            if (entry.tableWrite) {
                lockTableWrite(*entry.table);
                tableWrites_.push_back(entry.table->definition.name);
            } else {
                records_.push_back(db_.lockRecord(*entry.table, entry.id));
            }
        }
    } catch (...) {
        release(); // all or nothing
        throw;
    }
}

void LockSet::release()
{
    held_ = false;
    // The last taken first, together.
    db::RecordLock::releaseTogether(records_);
    // Moved out and cleared first, so when one unlock throws, the destructor's release does not
    // unlock those names again.
    auto writes = std::move(tableWrites_);
    tableWrites_.clear();
    for (auto table = writes.rbegin(); table != writes.rend(); ++table)
        db_.unlockTableWrite(*table);
}

} // namespace tamdesk::kitcore
