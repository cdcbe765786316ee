#pragma once
// Inside the library: the one way its runs write, and the count of their writes for the test hook.
#include "ClosingRun.h"

#include <functional>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockSet;
class LockWait;
}

namespace tamdesk::inv {

// Counts the rows a run writes or deletes and tells the test hook of each.
class RunWrites {
public:
    void wrote();

private:
    int written_ = 0;
};

// Raised inside a run's transaction when it finds it must change nothing: the transaction rolls
// back and the run's result says why.
struct ClosingRefused {};

// Takes the locks, then runs `write` in one transaction. A result other than Done rolls back
// whatever `write` did; an abandoned wait is OtherWorkstation. Any other failure rolls back and
// propagates.
ClosingResult runClosing(db::Database& company, kitcore::LockSet& locks, kitcore::LockWait& wait,
                         const std::function<ClosingResult(RunWrites&)>& write);

} // namespace tamdesk::inv
