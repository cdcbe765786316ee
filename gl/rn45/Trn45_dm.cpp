/*
 * Names the control and journal tables and marks the journal ones exclusive. open goes from the
 * database to the control record to the journal tables, and close shuts the tables before the
 * database.
 */
#include "Trn45_dm.h"

namespace tamdesk::gl {

Trn45_dm::Trn45_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn45_dm");
    Table3.setTableName("ctrl");
    Table1.setTableName("jglh");
    Table2.setTableName("jgld");
    Table1.setExclusive(true);
    Table2.setExclusive(true);
}

void Trn45_dm::open(const std::filesystem::path& companyFolder)
{
    Database1.setPath(companyFolder);
    Database1.open();
    Table3.open();
    // Puts the control record on its row, so its fields can be read.
    Table3.first();
    Table1.open();
    Table2.open();
}

void Trn45_dm::close()
{
    for (db::Dataset* table : {&Table1, &Table2, &Table3})
        table->close();
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::gl
