/*
 * Builds the warning shown before a company is deleted and carries out the deletion in a fixed
 * order. The exclusive use lock is taken first, then the removal is prepared, then the caller's
 * row deletion runs, and only then is the folder removed.
 */
#include "CompanyDeletion.h"

#include "companydb/CompanyUseLock.h"
#include "companydb/DatabaseRemoval.h"
#include "companydb/Paths.h"

#include "db/Database.h"
#include "db/Storage.h"
#include "l10n/Text.h"
#include "core/Error.h"

namespace tamdesk::sysmgr {

QString deletionWarning(const db::Database& root)
{
    // The wording depends on whether the root's path names a data server.
    return db::serverOf(root.path())
               ? l10n::text("This will remove all the company's data from the data server",
                            "Ceci supprimera du serveur de données toutes les données de la compagnie")
               : l10n::text("This will remove all data files from the disk",
                            "Ceci supprimera du disque tous les fichiers de données");
}

void deleteCompany(db::Database& root, int company, const std::function<void()>& deleteRow)
{
    const std::filesystem::path dataRoot = root.path();
    // The lock's failure handler turns an engine error into CompanyInUse, so a refusal throws
    // before any removal is prepared. The lock object lives until the function returns.
    const companydb::ExclusiveCompanyUse lock(root, company,
                                              [](const db::EDBEngineError& e) { throw CompanyInUse(e.what()); });
    companydb::DatabaseRemoval removal(dataRoot, companydb::companyFolder(dataRoot, company));
    deleteRow(); // a failure here puts the company back
    // Reached only after deleteRow returns without throwing; the use lock is still held here.
    removal.remove();
}

} // namespace tamdesk::sysmgr
