/*
 * Holds the company database and a dataset on its control table: open points the database at a
 * company folder and sits on the first control row, and close undoes both.
 */
#include "Trn46_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn46_dm::Trn46_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn46_dm");
    Table1.setTableName("ctrl");
}

void Trn46_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    Table1.open();
    Table1.first();
}

void Trn46_dm::close()
{
    Table1.close();
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::gl
