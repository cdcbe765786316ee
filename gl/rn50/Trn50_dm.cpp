/*
 * Holds two databases: the company folder, where Table1 reads the ctrl table, and the data root.
 * open points both at their folders and puts Table1 on its first row; close shuts Table1 and then
 * each database that is open. usersCompany reads the data root's user table.
 */
#include "Trn50_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn50_dm::Trn50_dm(db::Owner& owner) : Database1(owner), Database2(owner)
{
    setObjectName("Trn50_dm");
    Table1.setTableName("ctrl");
}

void Trn50_dm::open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    kit::ModuleInstance::pointAt(Database2, dataRoot);
    Table1.open();
    Table1.first();
}

void Trn50_dm::close()
{
    Table1.close();
    // A database is closed only if it is open, so close also works after a partial open.
    for (db::Database* database : {&Database1, &Database2})
        if (database->isOpen())
            database->close();
}

int Trn50_dm::usersCompany(const std::string& userCode, int otherwise)
{
    db::Dataset users(Database2);
    users.setTableName("user.db");
    users.open();
    // An empty user code skips the search and returns `otherwise`.
    const bool found = !userCode.empty() && users.locate("User_code", {db::Value(userCode)});
    const int company = found ? int(users.field("User_company").asInteger()) : otherwise;
    users.close();
    return company;
}

} // namespace tamdesk::gl
