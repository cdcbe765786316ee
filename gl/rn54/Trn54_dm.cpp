/*
 * Opens and closes the year end's four datasets. The three company tables are opened once the
 * company folder database is open, then comp on the data root is opened and positioned on the
 * company's row.
 */
#include "Trn54_dm.h"

namespace tamdesk::gl {

Trn54_dm::Trn54_dm(db::Owner& owner) : Database1(owner), Database2(owner)
{
    setObjectName("Trn54_dm");
    Table1.setTableName("ctrl");
    Table2.setTableName("glm");
    Table3.setTableName("gla");
    Table4.setTableName("comp");
}

void Trn54_dm::open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int company)
{
    Database1.setPath(companyFolder);
    Database1.open();
    Table1.open();
    // Table1 is left on its first record, the record the form passes to yearEndMayRun.
    Table1.first();
    Table2.open();
    Table3.open();
    Database2.setPath(dataRoot);
    Database2.open();
    Table4.open();
    Table4.locate("Comp_Code", {company});
}

void Trn54_dm::close()
{
    for (db::Dataset* table : {&Table1, &Table2, &Table3, &Table4})
        table->close();
    // The datasets are closed first, then each database only if it is open.
    for (db::Database* database : {&Database1, &Database2})
        if (database->isOpen())
            database->close();
}

} // namespace tamdesk::gl
