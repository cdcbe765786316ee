#include "companydb/DataRootWriter.h"

#include "companydb/DataRows.h"
#include "companydb/FolderSwap.h"
#include "companydb/Paths.h"
#include "companydb/Schema.h"

#include "db/Database.h"
#include "db/Owner.h"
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
        db::TableDef french = schema.table(file.table);
        french.name = templateName(french.name, FrenchLanguage);
        catalogue.create(french);
        insertRows(root, french.name, file);
    }
    for (const char* folder : {"en", "common", "system", "test"})
        for (const DataFile& file : defaultData(folder))
            insertRows(root, file.table, file);
}

} // namespace

void createDataRoot(const fs::path& dir)
{
    if (fs::exists(dir) && !(fs::is_directory(dir) && fs::is_empty(dir)))
        throw std::runtime_error(dir.string() + " already exists and is not an empty folder.");
    fs::create_directories(fs::absolute(dir).lexically_normal().parent_path());
    FolderSwap build(dir);
    {
        db::Owner owner;
        db::Database::create(build.path());
        db::Database root(owner, build.path());
        root.open();
        db::Transaction transaction(root);
        writeTables(root);
        transaction.commit();
    }
    build.commit(true);
}

} // namespace tamdesk::companydb
