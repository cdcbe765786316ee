#pragma once
// Opening a company other than one's own: a company with a password asks for it, again after each
// wrong one, until it is given or the user gives up. The user's own company never asks. The launcher
// switching companies and a module reading another company both go through this one rule.
#include <functional>
#include <optional>
#include <string>

namespace tamdesk::kitcore {

// The password typed, or nothing when the user gave up.
using PasswordQuestion = std::function<std::optional<std::string>()>;

// True when the company may be opened: it has no password (empty hash), it is the user's own
// company, or its password was given.
bool companyPasswordGiven(const std::string& passwordHash, int company, int usersCompany,
                          const PasswordQuestion& ask);

} // namespace tamdesk::kitcore
