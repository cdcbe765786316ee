/*
 * Points the database at the company folder, opens the ctrl table and stays on its first row;
 * close shuts the table, then the database if it is open.
 */
#include "Trn44_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn44_dm::Trn44_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn44_dm");
    Table1.setTableName("ctrl");
}

void Trn44_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    Table1.open();
    Table1.first();
}

void Trn44_dm::close()
{
    Table1.close();
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::gl
