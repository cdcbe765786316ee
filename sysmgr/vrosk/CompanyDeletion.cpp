#include "CompanyDeletion.h"

#include "companydb/CompanyUseLock.h"
#include "companydb/Paths.h"

#include "db/Database.h"
#include "core/Error.h"
#include "l10n/Text.h"

#include <stdlib.h>

namespace tamdesk::sysmgr {

namespace fs = std::filesystem;

namespace {

// The company's folder must be a real folder directly beside the data root.
void checkCompanyFolder(const fs::path& dataRoot, const fs::path& folder)
{
    if (fs::is_symlink(folder) || !fs::is_directory(folder)
        || fs::canonical(folder).parent_path() != fs::canonical(dataRoot).parent_path())
        throw std::runtime_error(l10n::text("%1 is not a company folder of this installation; nothing was deleted.",
                                            "%1 n'est pas un répertoire de compagnie de cette installation; rien n'a "
                                            "été supprimé.")
                                     .arg(QString::fromStdString(folder.string()))
                                     .toStdString());
}

// A hidden name beside the folder, in the form of an unfinished company build, so that a crash
// between the rename and the removal leaves nothing that a later creation does not sweep away.
fs::path hiddenName(const fs::path& folder)
{
    std::string pattern = (folder.parent_path() / ("." + folder.filename().string() + ".creating-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw fs::filesystem_error("cannot make a folder beside", folder, std::error_code(errno, std::generic_category()));
    return pattern;
}

} // namespace

void deleteCompany(db::Database& root, int company, const std::function<void()>& deleteRow)
{
    const fs::path dataRoot = root.path();
    const fs::path folder = companydb::companyFolder(dataRoot, company);
    const companydb::ExclusiveCompanyUse lock(root, company,
                                              [](const db::EDBEngineError& e) { throw CompanyInUse(e.what()); });
    fs::path hidden;
    if (fs::exists(fs::symlink_status(folder))) {
        checkCompanyFolder(dataRoot, folder);
        hidden = hiddenName(folder);
        fs::rename(folder, hidden / "company");
    }
    try {
        deleteRow();
    } catch (...) {
        if (!hidden.empty()) {
            std::error_code ignored;
            fs::rename(hidden / "company", folder, ignored);
            fs::remove(hidden, ignored);
        }
        throw;
    }
    if (!hidden.empty())
        fs::remove_all(hidden);
}

} // namespace tamdesk::sysmgr
