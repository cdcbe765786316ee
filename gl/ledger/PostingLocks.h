#pragma once
// PostingLocks: the record locks and table write locks of one posting, taken all or nothing in one
// fixed order (table write locks first, then records by table and identity) before its
// transaction begins, and released when the set goes (at the end of the transaction if one is
// still open).
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

// Runs `attempt` until it no longer meets a lock held by another workstation; raises to give up.
using LockRetry = std::function<void(const std::function<void()>& attempt)>;

class PostingLocks {
public:
    explicit PostingLocks(db::Database& db) : db_(db) {}
    ~PostingLocks();
    PostingLocks(const PostingLocks&) = delete;
    PostingLocks& operator=(const PostingLocks&) = delete;

    void add(const std::string& table, std::int64_t id);
    void addTableWrite(const std::string& table);
    // Takes every lock; a conflict gives back what this attempt took before retrying.
    void acquire(const LockRetry& retry);

private:
    void releaseHeld();

    db::Database& db_;
    std::set<std::string> tableWrites_;
    std::set<std::pair<std::string, std::int64_t>> records_;
    std::vector<std::pair<std::string, std::int64_t>> heldRecords_;
    std::vector<std::string> heldTableWrites_;
};

} // namespace tamdesk::ledger
