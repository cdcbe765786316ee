#include "CompanyDeletion.h"

#include "companydb/CompanyUseLock.h"
#include "companydb/DatabaseRemoval.h"
#include "companydb/Paths.h"

#include "db/Database.h"
#include "core/Error.h"

namespace tamdesk::sysmgr {

void deleteCompany(db::Database& root, int company, const std::function<void()>& deleteRow)
{
    const std::filesystem::path dataRoot = root.path();
    const companydb::ExclusiveCompanyUse lock(root, company,
                                              [](const db::EDBEngineError& e) { throw CompanyInUse(e.what()); });
    companydb::DatabaseRemoval removal(dataRoot, companydb::companyFolder(dataRoot, company));
    deleteRow(); // a failure here puts the company back
    removal.remove();
}

} // namespace tamdesk::sysmgr
