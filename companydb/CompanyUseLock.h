#pragma once
// Holds a company's use lock exclusively for the life of the object, so that no session links the
// company while it is being created or deleted.
#include "core/Error.h"
#include "db/LockManager.h"

#include <functional>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::companydb {

class ExclusiveCompanyUse {
public:
    // Throws what `inUse` throws when another session holds the company (the engine's error when
    // `inUse` throws nothing); a request or storage failure and a lost connection are thrown unchanged.
    using InUse = std::function<void(const db::EDBEngineError&)>;
    ExclusiveCompanyUse(db::Database& root, int company, const InUse& inUse);
    ~ExclusiveCompanyUse();
    ExclusiveCompanyUse(const ExclusiveCompanyUse&) = delete;
    ExclusiveCompanyUse& operator=(const ExclusiveCompanyUse&) = delete;

private:
    db::HeldLock lock_;
};

} // namespace tamdesk::companydb
