/*
 * Fills a new data root in one transaction. writeTables creates every table the installed schema
 * marks public in the data-root, company and test groups, adds French copies of the tables that
 * have French default data, and then loads the rows of the other default folders; createDataRoot
 * checks the target, sweeps dead builds and moves the finished build into place.
 */
#include "companydb/DataRootWriter.h"

#include "companydb/DataRows.h"
#include "companydb/DatabaseBuild.h"
#include "companydb/FolderSwap.h"
#include "companydb/Paths.h"
#include "companydb/Schema.h"

#include "core/PrivateFolder.h"
#include "db/Database.h"
#include "db/Owner.h"
#include "db/Storage.h"
#include "db/Transaction.h"

#include <stdexcept>

namespace tamdesk::companydb {

namespace fs = std::filesystem;

namespace {

void writeTables(db::Database& root)
{
    const Schema& schema = Schema::installed();
    db::Catalogue& catalogue = root.catalogue();
    for (const auto group : {TableGroup::DataRoot, TableGroup::Company, TableGroup::Test})
        for (const db::TableDef* def : schema.tables(group))
            if (!def->isPrivate)
                catalogue.create(*def);

    // The French templates: the same structures under their French names.
    for (const DataFile& file : defaultData("fr")) {
        // The structure comes from the installed schema under the file's table name, and only the
        // copy's name changes.
        db::TableDef french = schema.table(file.table);
        french.name = templateName(french.name, FrenchLanguage);
        catalogue.create(french);
        insertRows(root, french.name, file);
    }
    // Runs after every table exists; each file's rows go into the table named by the file.
    for (const char* folder : {"en", "common", "system", "test"})
        for (const DataFile& file : defaultData(folder))
            insertRows(root, file.table, file);
}

} // namespace

void createDataRoot(const fs::path& dir)
{
    const fs::path target = resolvedFolder(dir);
    if (db::serverOf(target)) {
        if (db::databaseExists(target))
            throw std::runtime_error(dir.string() + " already exists on the data server.");
    } else {
        if (fs::exists(target) && !(fs::is_directory(target) && fs::is_empty(target)))
            throw std::runtime_error(dir.string() + " already exists and is not an empty folder.");
        files::makeFolders(target.parent_path());
        // What dead builds of this data root left beside it; a build still in progress is held.
        for (const auto& interrupted : interruptedBuilds(target.parent_path()))
            if (interrupted.target == target)
                removeAbandonedBuild(interrupted.folder);
    }
    DatabaseBuild build(target);
    {
        // The database is checkpointed and closed at the end of this scope, before the build is
        // moved; an exception here skips the commit, and the build is removed.
        db::Owner owner;
        db::Database root(owner, build.path());
        root.open();
        db::Transaction transaction(root);
        writeTables(root);
        transaction.commit();
        root.checkpoint(); // the database file alone holds the data root
    }
    build.commit(true);
}

} // namespace tamdesk::companydb
