/*
 * Asks for nothing when the company has no password hash or is the user's own company. Otherwise
 * it asks again after each wrong answer, with no limit, until one verifies; a cancelled question
 * gives false.
 */
#include "kit/core/CompanyPassword.h"

#include "companydb/PasswordHash.h"

namespace tamdesk::kitcore {

bool companyPasswordGiven(const std::string& passwordHash, int company, int usersCompany,
                          const PasswordQuestion& ask)
{
    if (passwordHash.empty() || company == usersCompany)
        return true;
    for (;;) {
        const std::optional<std::string> typed = ask();
        if (!typed)
            return false;
        if (companydb::verifyPassword(passwordHash, *typed))
            return true;
    }
}

} // namespace tamdesk::kitcore
