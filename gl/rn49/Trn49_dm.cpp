/*
 * Holds the company database and its ctrl table. open points the database at a company folder,
 * opens ctrl and moves to its first record; close shuts the table and then the database if it is
 * open.
 */
#include "Trn49_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn49_dm::Trn49_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn49_dm");
    Table1.setTableName("ctrl");
}

void Trn49_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    Table1.open();
    Table1.first();
}

void Trn49_dm::close()
{
    Table1.close();
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::gl
