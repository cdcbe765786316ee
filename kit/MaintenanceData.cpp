/*
 * Builds, opens and closes the data module of a master-file form. It holds the edited cursor, a
 * key-lookup twin that shares its table name and index, read cursors on the same database, and the
 * company and data-root databases. open points the databases before it opens the cursors; close
 * shuts the cursors first, then whichever databases are open.
 */
#include "kit/MaintenanceData.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::kit {

TMaintenanceData::TMaintenanceData(ModuleInstance& module, const char* tableName, bool withDataRoot)
    : TMaintenanceData(module, tableName, Options{.withDataRoot = withDataRoot})
{
}

// table binds to dataRoot or company by the storage option, and keyLookup and every read cursor
// take table's database, so all cursors share one database.
TMaintenanceData::TMaintenanceData(ModuleInstance& module, const char* tableName, const Options& options)
    : company(module.owner()), dataRoot(module.owner()),
      table(options.storage == Storage::DataRoot ? dataRoot : company), keyLookup(table.database()),
      module_(module), options_(options)
{
    setTableName(tableName);
    for (db::Dataset* cursor : {&table, &keyLookup})
        cursor->setIndexName(options.indexName);
    for (const std::string& name : options.readTables)
        reads.emplace_back(table.database()).setTableName(name);
}

void TMaintenanceData::setTableName(const std::string& tableName)
{
    for (db::Dataset* cursor : {&table, &keyLookup})
        cursor->setTableName(tableName);
}

void TMaintenanceData::open()
{
    if (options_.storage == Storage::Company)
        ModuleInstance::pointAt(company, module_.companyFolder());
    if (options_.storage == Storage::DataRoot || options_.withDataRoot)
        ModuleInstance::pointAt(dataRoot, module_.dataRoot());
    table.open();
    keyLookup.open();
    for (db::Dataset& cursor : reads)
        cursor.open();
}

void TMaintenanceData::close()
{
    table.close();
    keyLookup.close();
    for (db::Dataset& cursor : reads)
        cursor.close();
    for (db::Database* database : {&company, &dataRoot})
        if (database->isOpen())
            database->close();
}

} // namespace tamdesk::kit
