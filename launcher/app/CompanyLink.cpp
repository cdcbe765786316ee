/*
 * Links the launcher to one company at a time. link takes the company's shared use lock, opens its
 * folder and its control table to prove it readable, and only then drops the previous link.
 * release, used by unlink and the destructor, gives back the held lock and clears the company and
 * folder.
 */
#include "CompanyLink.h"

#include "companydb/Paths.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"

namespace tamdesk::launcher {

CompanyLink::CompanyLink(db::Owner& owner, std::filesystem::path dataRoot)
    : owner_(owner), dataRoot_(std::move(dataRoot))
{
}

CompanyLink::~CompanyLink()
{
    release();
}

void CompanyLink::link(int company)
{
    const std::filesystem::path folder = companydb::companyFolder(dataRoot_, company);
    auto& locks = db::LockManager::instance();
    const db::HeldLock lock =
        locks.lockCompanyUse(dataRoot_ / db::Database::LockFileName, std::uint32_t(company), owner_.id(), db::LockMode::Shared);
    try {
        // Opening the control record proves the folder is a readable company.
        db::Database probe(owner_, folder);
        probe.open();
        db::Table control(probe, "ctrl.DB");
    } catch (...) {
        // The new lock is given back before rethrowing, so a failed link leaves only the old lock
        // held.
        locks.release(lock);
        throw;
    }
    release();
    useLock_ = lock;
    company_ = company;
    folder_ = folder;
}

void CompanyLink::release()
{
    if (useLock_)
        db::LockManager::instance().release(*useLock_);
    useLock_.reset();
    company_.reset();
    folder_.clear();
}

} // namespace tamdesk::launcher
