#pragma once
// Rules over the whole user table: a password names one user, and someone must keep the right to
// maintain users.
#include <cstdint>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::sysmgr {

// Whether a user other than `exceptCode` has `password` (each user's hash is verified).
bool passwordInUse(db::Database& root, const std::string& password, const std::string& exceptCode);

// The codes of the users whose stored rights include the maintenance of users.
std::vector<std::string> usersMaintainers(db::Database& root);

// Whether 200 rights bytes include the right of the maintenance of users (option hx43).
bool maintainsUsers(const std::vector<std::uint8_t>& rights);

} // namespace tamdesk::sysmgr
