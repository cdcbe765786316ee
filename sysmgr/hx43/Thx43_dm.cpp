/*
 * Sets up the user data module: two datasets over the user table by its Usercode index and one
 * over comp, opened after the database path is set, and closed tables first, the database only
 * when open.
 */
#include "Thx43_dm.h"

namespace tamdesk::sysmgr {

Thx43_dm::Thx43_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Thx43_dm");
    Table1.setTableName("user");
    Table1.setIndexName("Usercode");
    Table2.setTableName("user");
    Table2.setIndexName("Usercode");
    Table3.setTableName("comp");
}

void Thx43_dm::open(const std::filesystem::path& dataRoot)
{
    Database1.setPath(dataRoot);
    Database1.open();
    Table1.open();
    Table2.open();
    Table3.open();
}

void Thx43_dm::close()
{
    Table1.close();
    Table2.close();
    Table3.close();
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::sysmgr
