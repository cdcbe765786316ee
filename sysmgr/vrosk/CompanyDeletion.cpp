#include "CompanyDeletion.h"

#include "companydb/CompanyUseLock.h"
#include "companydb/DatabaseBuild.h"
#include "companydb/Paths.h"

#include "db/Database.h"
#include "db/Storage.h"
#include "core/Error.h"
#include "l10n/Text.h"

#include <optional>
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

// The company set aside under a hidden name while its row is deleted: a schema on the data server,
// or a folder moved into a hidden folder.
struct SetAside {
    bool onServer = false;
    fs::path hidden; // beside the data root
};

std::optional<SetAside> setAside(const fs::path& dataRoot, const fs::path& folder)
{
    if (db::serverOf(folder)) {
        if (!db::databaseExists(folder))
            return std::nullopt;
        const fs::path hidden = companydb::clearedServerBuildPlace(folder);
        db::renameDatabase(folder, hidden);
        return SetAside{true, hidden};
    }
    if (!fs::exists(fs::symlink_status(folder)))
        return std::nullopt;
    checkCompanyFolder(dataRoot, folder);
    const fs::path hidden = hiddenName(folder);
    fs::rename(folder, hidden / "company");
    return SetAside{false, hidden};
}

void putBack(const SetAside& aside, const fs::path& folder) noexcept
{
    try {
        if (aside.onServer) {
            db::renameDatabase(aside.hidden, folder);
        } else {
            fs::rename(aside.hidden / "company", folder);
            fs::remove(aside.hidden);
        }
    } catch (...) {
        // The error that stopped the deletion is the one to report.
    }
}

void removeSetAside(const SetAside& aside)
{
    if (aside.onServer)
        db::dropDatabase(aside.hidden);
    else
        fs::remove_all(aside.hidden);
}

} // namespace

void deleteCompany(db::Database& root, int company, const std::function<void()>& deleteRow)
{
    const fs::path dataRoot = root.path();
    const fs::path folder = companydb::companyFolder(dataRoot, company);
    const companydb::ExclusiveCompanyUse lock(root, company,
                                              [](const db::EDBEngineError& e) { throw CompanyInUse(e.what()); });
    const std::optional<SetAside> aside = setAside(dataRoot, folder);
    try {
        deleteRow();
    } catch (...) {
        if (aside)
            putBack(*aside, folder);
        throw;
    }
    if (aside)
        removeSetAside(*aside);
}

} // namespace tamdesk::sysmgr
