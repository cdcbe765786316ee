/*
 * Scans the whole user table to answer two questions: whether another user already holds a
 * password, found by verifying it against each stored hash, and which users' stored rights bytes
 * include the option that maintains users.
 */
#include "UserChecks.h"

#include "companydb/PasswordHash.h"
#include "kit/core/UserRights.h"

#include "db/Dataset.h"

namespace tamdesk::sysmgr {

namespace {
template <class Visit>
void forEachUser(db::Database& root, Visit visit)
{
    // A dataset of its own, opened on each call, so the form's tables keep their position.
    db::Dataset users(root);
    users.setTableName("user");
    users.open();
    for (users.first(); !users.eof(); users.next())
        visit(users);
}
} // namespace

bool passwordInUse(db::Database& root, const std::string& password, const std::string& exceptCode)
{
    bool inUse = false;
    forEachUser(root, [&](db::Dataset& user) {
        // Once true, the || skips verifying the remaining hashes.
        inUse = inUse
                || (user.field("User_code").asText() != exceptCode
                    && companydb::verifyPassword(user.field("User_password").asText(), password));
    });
    return inUse;
}

bool maintainsUsers(const std::vector<std::uint8_t>& rights)
{
    return kitcore::UserRights(rights).hasOption("hx43");
}

std::vector<std::string> usersMaintainers(db::Database& root)
{
    std::vector<std::string> codes;
    forEachUser(root, [&](db::Dataset& user) {
        if (maintainsUsers(user.field("User_security").asBytes()))
            codes.push_back(user.field("User_code").asText());
    });
    return codes;
}

} // namespace tamdesk::sysmgr
