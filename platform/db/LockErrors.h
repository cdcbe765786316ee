#pragma once
// LockErrors (internal): the errors a refused or wrong lock request raises, the same whether the
// locks live in a lock file or on the database server.
#include <cstdint>
#include <string>

namespace tamdesk::db {

[[noreturn]] void raiseRecordLocked(std::uint32_t tableNo, std::int64_t id);
[[noreturn]] void raiseTableLocked(std::uint32_t tableNo);
[[noreturn]] void raiseLockNotHeld();

// The refusals of a use lock, which read differently for tables and companies.
struct UseSubject {
    std::string exclusiveInUse; // another owner uses it exclusively (TableInExclusiveUse)
    std::string inUse;          // an exclusive request meets another owner's shared use (TableLocked)
};

UseSubject tableSubject(std::uint32_t tableNo);
UseSubject companySubject(std::uint32_t companyNo);

} // namespace tamdesk::db
