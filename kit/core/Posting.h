#pragma once
// postAtomically: how every posting writes (one posting, one transaction). It takes every lock of
// the set first (waiting as the policy says, never inside a transaction), then runs `write` in one
// transaction that writes the shared file, begun with the file's write lock, and commits. A busy
// database re-runs the whole transaction (what was written is rolled back first, so nothing is
// written twice). The locks are given back after the commit; an exception rolls back, gives the
// locks back and propagates.
#include <functional>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {

class LockSet;
class LockWait;

void postAtomically(db::Database& db, LockSet& locks, LockWait& wait, const std::function<void()>& write);

} // namespace tamdesk::kitcore
