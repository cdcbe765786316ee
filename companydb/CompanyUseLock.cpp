#include "companydb/CompanyUseLock.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <cstdint>

namespace tamdesk::companydb {

ExclusiveCompanyUse::ExclusiveCompanyUse(db::Database& root, int company, const InUse& inUse)
{
    try {
        lock_ = db::LockManager::instance().lockCompanyUse(root.lockFile(), std::uint32_t(company),
                                                            root.owner().id(), db::LockMode::Exclusive);
    } catch (const db::EDBEngineError& e) {
        if (e.is(db::ErrorCode::InvalidRequest) || e.is(db::ErrorCode::StorageFailure)
            || e.is(db::ErrorCode::ConnectionLost))
            throw;
        inUse(e);
        throw;
    }
}

ExclusiveCompanyUse::~ExclusiveCompanyUse()
{
    try {
        db::LockManager::instance().release(lock_);
    } catch (...) {
        // The lock goes with the process at the latest; a failed release must not hide the result.
    }
}

} // namespace tamdesk::companydb
