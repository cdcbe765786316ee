#include "kit/MaintenanceData.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::kit {

TMaintenanceData::TMaintenanceData(ModuleInstance& module, const char* tableName, bool withDataRoot)
    : company(module.owner()), dataRoot(module.owner()), module_(module), withDataRoot_(withDataRoot)
{
    for (db::Dataset* cursor : {&table, &keyLookup})
        cursor->setTableName(tableName);
}

void TMaintenanceData::open()
{
    ModuleInstance::pointAt(company, module_.companyFolder());
    if (withDataRoot_)
        ModuleInstance::pointAt(dataRoot, module_.dataRoot());
    table.open();
    keyLookup.open();
}

void TMaintenanceData::close()
{
    table.close();
    keyLookup.close();
    for (db::Database* database : {&company, &dataRoot})
        if (database->isOpen())
            database->close();
}

} // namespace tamdesk::kit
