/*
 * Takes a company database out of its place before deleting it, so the deletion can be undone
 * until remove is called. The constructor moves the folder or schema to a hidden place, remove
 * deletes that place for good, and the destructor moves it back when remove was not reached or
 * failed.
 */
#include "companydb/DatabaseRemoval.h"

#include "companydb/DatabaseBuild.h"

#include "db/Storage.h"
#include "l10n/Text.h"

#include <cerrno>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace tamdesk::companydb {

namespace fs = std::filesystem;

namespace {

// The folder must be a real folder directly beside the data root.
void checkFolderBeside(const fs::path& dataRoot, const fs::path& folder)
{
    // Links are refused, and the canonical parents must match: with the data root at
    // /srv/tam/root, /srv/tam/comp5 passes while /srv/tam/sub/comp5 does not.
    if (fs::is_symlink(folder) || !fs::is_directory(folder)
        || fs::canonical(folder).parent_path() != fs::canonical(dataRoot).parent_path())
        throw std::runtime_error(l10n::text("%1 is not a company folder of this installation; nothing was deleted.",
                                            "%1 n'est pas un répertoire de compagnie de cette installation; rien n'a "
                                            "été supprimé.")
                                     .arg(QString::fromStdString(folder.string()))
                                     .toStdString());
}

// A hidden folder beside `folder`, named as an unfinished build of it.
fs::path hiddenFolderBeside(const fs::path& folder)
{
    std::string pattern = (folder.parent_path() / ("." + folder.filename().string() + ".creating-XXXXXX")).string();
    // mkdtemp replaces the six X characters in the buffer and creates the folder, so the returned
    // string names the new folder.
    if (!::mkdtemp(pattern.data()))
        throw fs::filesystem_error("cannot make a folder beside", folder, std::error_code(errno, std::generic_category()));
    return pattern;
}

} // namespace

DatabaseRemoval::DatabaseRemoval(const fs::path& dataRoot, const fs::path& folder) : folder_(folder)
{
    if (db::serverOf(folder)) {
        if (!db::databaseExists(folder))
            return;
        // Uses the fixed hidden name of a build of this schema, dropping first anything a crash
        // left there.
        const fs::path hidden = clearedServerBuildPlace(folder);
        db::renameDatabase(folder, hidden);
        hidden_ = hidden;
        onServer_ = true;
        return;
    }
    // Nothing at the path leaves hidden_ empty, so remove and the destructor do nothing; a
    // dangling link is seen here and then refused as a link.
    if (!fs::exists(fs::symlink_status(folder)))
        return;
    checkFolderBeside(dataRoot, folder);
    const fs::path hidden = hiddenFolderBeside(folder);
    fs::rename(folder, hidden / "company");
    hidden_ = hidden;
}

DatabaseRemoval::~DatabaseRemoval()
{
    if (removed_ || hidden_.empty())
        return;
    try {
        if (onServer_) {
            db::renameDatabase(hidden_, folder_);
        } else {
            fs::rename(hidden_ / "company", folder_);
            fs::remove(hidden_);
        }
    } catch (...) {
        // The error that stopped the deletion is the one to report.
    }
}

void DatabaseRemoval::remove()
{
    if (!hidden_.empty()) {
        if (onServer_)
            db::dropDatabase(hidden_);
        else
            fs::remove_all(hidden_);
    }
    // Set even when nothing was moved; if the drop or removal throws it stays false, and the
    // destructor moves the company back.
    removed_ = true;
}

} // namespace tamdesk::companydb
