#pragma once
// The first user of an installation, for unattended set-ups: every right, the given language and
// company, and the password kept only as its hash.
#include <filesystem>
#include <string>

namespace tamdesk::companydb {

struct FirstUser {
    std::string code;     // User_code, 1 to 10 characters
    std::string name;     // User_name, 1 to 30 characters
    std::string password; // never stored; an empty password is refused
    int language = 10;
    int company = 1;
};

// std::invalid_argument for an empty or too long code or name, or an empty password.
void checkFirstUser(const FirstUser& user);

// Adds the user to user.db of the data root, after checkFirstUser; an existing user of that code
// is an engine key violation.
void addFirstUser(const std::filesystem::path& dataRoot, const FirstUser& user);

// Whether user.db of the data root holds any user.
bool hasUsers(const std::filesystem::path& dataRoot);

} // namespace tamdesk::companydb
