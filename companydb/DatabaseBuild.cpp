/*
 * Builds a database under a hidden name and moves it into place, on a server through schema
 * renames and in folders through FolderSwap.
 */
#include "companydb/DatabaseBuild.h"

#include "companydb/DataRootStorage.h"

#include "db/Database.h"
#include "db/Storage.h"

namespace tamdesk::companydb {

namespace fs = std::filesystem;

DatabaseBuild::DatabaseBuild(const fs::path& target) : target_(target)
{
    if (db::serverOf(target)) {
        building_ = clearedServerBuildPlace(target);
    } else {
        folder_.emplace(target);
        building_ = folder_->path();
    }
    db::Database::create(building_);
}

DatabaseBuild::~DatabaseBuild()
{
    // A folder build is removed by its FolderSwap.
    if (!committed_ && !folder_)
        removeDatabaseQuietly(building_);
}

void DatabaseBuild::commit(bool replaceEmptyFolder)
{
    if (folder_)
        folder_->commit(replaceEmptyFolder);
    else
        db::renameDatabase(building_, target_);
    // Set only after the move succeeds, so a failed rename leaves the destructor to drop a server
    // build.
    committed_ = true;
}

fs::path clearedServerBuildPlace(const fs::path& target)
{
    // For target "data1" the hidden schema is ".data1.creating", one fixed name per target, so
    // what a dead build left is found and dropped here.
    const fs::path hidden = target.parent_path() / ("." + target.filename().string() + ".creating");
    useDataRootStorage(hidden, db::serverOf(target).value());
    if (db::databaseExists(hidden))
        db::dropDatabase(hidden);
    return hidden;
}

bool databasePlaceTaken(const fs::path& folder)
{
    if (db::serverOf(folder))
        return db::databaseExists(folder);
    // symlink_status makes a dangling link count as taken.
    return fs::exists(fs::symlink_status(folder));
}

void removeDatabaseQuietly(const fs::path& folder) noexcept
{
    try {
        db::dropDatabase(folder);
    } catch (...) {
    }
}

} // namespace tamdesk::companydb
