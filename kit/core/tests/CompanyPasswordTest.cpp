// When opening a company asks for its password, and how many times.
#include "kit/core/CompanyPassword.h"

#include "companydb/PasswordHash.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tamdesk;

namespace {

// One scenario: whether the company has a password, the company being opened and the user's own
// company, the scripted answers in order (nullopt is giving up), the expected outcome and the
// number of questions.
struct Case {
    const char* name;
    bool hasPassword;
    int company;
    int usersCompany;
    std::vector<std::optional<std::string>> answers; // in the order the user gives them
    bool opened;
    int questions;
};

TEST(CompanyPassword, AsksOnlyWhereSwitchingWould)
{
    // A real hash of the password, so that answers are checked through the same hashing; a company
    // without a password gets an empty string.
    const std::string hash = companydb::hashPassword("secret");
    const Case cases[] = {
        {"no password", false, 2, 1, {}, true, 0},
        {"the user's own company", true, 2, 2, {}, true, 0},
        {"right at once", true, 2, 1, {"secret"}, true, 1},
        {"wrong then right", true, 2, 1, {"Secret", "", "secret"}, true, 3},
        {"gives up at once", true, 2, 1, {std::nullopt}, false, 1},
        {"wrong then gives up", true, 2, 1, {"nope", std::nullopt}, false, 2},
    };
    // The cases show that a wrong answer, even an empty one, is asked again, while a single
    // nullopt refuses the company at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t asked = 0;
        const bool opened = kitcore::companyPasswordGiven(c.hasPassword ? hash : std::string(), c.company,
                                                          c.usersCompany, [&]() -> std::optional<std::string> {
                                                              // Hands out the answers in order and counts each
                                                              // call; past the script it gives up, so a loop that
                                                              // asks too often still ends and shows in the count.
                                                              return asked < c.answers.size() ? c.answers[asked++]
                                                                                              : std::nullopt;
                                                          });
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(int(asked), c.questions);
    }
}

} // namespace
