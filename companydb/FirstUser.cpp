/*
 * Checks and stores the installation's first user in the data root's user table, and tells whether
 * that table holds anyone. The code and name are checked for length, and the password is hashed
 * before it is stored. The new row grants every right.
 */
#include "companydb/FirstUser.h"

#include "companydb/PasswordHash.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "core/Text.h"

#include <stdexcept>

namespace tamdesk::companydb {

namespace {

constexpr std::size_t RightsBytes = 200;

void check(const std::string& value, std::size_t maxCharacters, const char* what)
{
    // A value longer than maxCharacters is changed by the cut and refused, as is an empty one: for
    // the code, 11 characters fail.
    if (value.empty() || db::cutToCharacters(value, maxCharacters) != db::normalizedNfc(value))
        throw std::invalid_argument(std::string("the first user's ") + what + " must have 1 to "
                                    + std::to_string(maxCharacters) + " characters");
}

} // namespace

void checkFirstUser(const FirstUser& user)
{
    check(user.code, 10, "code");
    check(user.name, 30, "name");
    if (user.password.empty())
        throw std::invalid_argument("the first user's password may not be empty");
}

bool hasUsers(const std::filesystem::path& dataRoot)
{
    db::Owner owner;
    db::Database root(owner, dataRoot);
    root.open();
    db::Dataset users(root);
    users.setTableName("user");
    users.open();
    return !users.isEmpty();
}

void addFirstUser(const std::filesystem::path& dataRoot, const FirstUser& user)
{
    checkFirstUser(user);

    db::Owner owner;
    db::Database root(owner, dataRoot);
    root.open();
    db::Table users(root, "user");
    // One value per field of the table, in its field order; the fields not set below stay
    // default-constructed.
    std::vector<db::Value> values(users.definition().fields.size());
    values[users.fieldIndex("User_password")] = db::Value(hashPassword(user.password));
    values[users.fieldIndex("User_code")] = db::Value(user.code);
    values[users.fieldIndex("User_name")] = db::Value(user.name);
    values[users.fieldIndex("User_detail")] = db::Value(0);
    values[users.fieldIndex("User_language")] = db::Value(user.language);
    values[users.fieldIndex("User_company")] = db::Value(user.company);
    // All 200 rights bytes are 0xFF, every bit set, so the first user holds every right.
    values[users.fieldIndex("User_security")] = db::Value(db::Bytes(RightsBytes, 0xFF));
    users.insert(values);
}

} // namespace tamdesk::companydb
