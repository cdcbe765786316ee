/*
 * Collects one posting's locks in sorted sets keyed by base table name and takes them in that
 * order inside a caller's retry. It records each lock as it is taken, so a failed attempt or the
 * destructor releases exactly those, newest first.
 */
#include "ledger/PostingLocks.h"

#include "db/Catalogue.h"
#include "db/Database.h"

namespace tamdesk::ledger {

namespace {

// Names sharing a base name give one lock.
std::string tableKey(const std::string& table) { return db::Catalogue::baseName(table); }

} // namespace

PostingLocks::~PostingLocks()
{
    try {
        releaseHeld();
    } catch (...) {
        // The owner's locks go with the module instance at the latest.
    }
}

void PostingLocks::add(const std::string& table, std::int64_t id) { records_.emplace(tableKey(table), id); }

void PostingLocks::addTableWrite(const std::string& table) { tableWrites_.insert(tableKey(table)); }

void PostingLocks::acquire(const LockRetry& retry)
{
    retry([&] {
        try {
            for (const auto& table : tableWrites_) {
                db_.lockTableWrite(table);
                heldTableWrites_.push_back(table);
            }
            for (const auto& [table, id] : records_) {
                db_.lockRecord(table, id);
                heldRecords_.emplace_back(table, id);
            }
        } catch (...) {
            // Releasing before rethrowing lets the retry start again holding nothing.
            releaseHeld();
            throw;
        }
    });
}

void PostingLocks::releaseHeld()
{
    for (auto it = heldRecords_.rbegin(); it != heldRecords_.rend(); ++it)
        db_.unlockRecord(it->first, it->second);
    heldRecords_.clear();
    for (auto it = heldTableWrites_.rbegin(); it != heldTableWrites_.rend(); ++it)
        db_.unlockTableWrite(*it);
    heldTableWrites_.clear();
}

} // namespace tamdesk::ledger
