/*
 * Opens the data root again on each call and reads the user row by its code.
 */
#include "UserRights.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"

namespace tamdesk::launcher {

std::optional<std::vector<std::uint8_t>> readUserRights(const std::string& dataRoot, const std::string& userCode)
{
    // An empty code returns nothing without opening the database.
    if (userCode.empty())
        return std::nullopt;
    db::Owner owner;
    db::Database database(owner, dataRoot);
    database.open();
    db::Table users(database, "user.db");
    const auto row = users.readByKey({db::Value(userCode)});
    if (!row)
        return std::nullopt;
    return row->values.at(users.fieldIndex("User_security")).toBytes();
}

} // namespace tamdesk::launcher
