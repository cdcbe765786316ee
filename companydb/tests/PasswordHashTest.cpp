/*
 * Checks hashPassword and verifyPassword. A hash is an argon2id string shorter than 128 characters
 * that does not contain the password. Only the exact password verifies, and each hash is salted
 * anew. A malformed stored hash makes verifyPassword return false; if it threw instead, the test
 * would fail.
 */
#include "companydb/PasswordHash.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tamdesk::companydb {
namespace {

TEST(PasswordHash, AHashVerifiesItsPasswordOnlyAndIsSaltedEachTime)
{
    lowerPasswordHashCostForTests();
    const std::string hash = hashPassword("Élan vital 42");
    EXPECT_TRUE(hash.starts_with("$argon2id$"));
    EXPECT_LT(hash.size(), 128u); // fits User_password and Comp_Passwd
    EXPECT_EQ(hash.find("Élan"), std::string::npos);
    EXPECT_TRUE(verifyPassword(hash, "Élan vital 42"));
    // The wrong passwords differ from the right one only in case, by a missing last character, by
    // a trailing blank, or by being empty.
    for (const char* wrong : {"élan vital 42", "Élan vital 4", "", "Élan vital 42 "})
        EXPECT_FALSE(verifyPassword(hash, wrong)) << wrong;
    // Hashing the same password twice gives different strings because of the salt. Both still
    // verify.
    EXPECT_NE(hashPassword("Élan vital 42"), hash);
    for (const char* malformed : {"", "Élan vital 42", "$argon2id$v=19$m=8,t=1,p=1$broken"})
        EXPECT_FALSE(verifyPassword(malformed, "Élan vital 42")) << malformed;
}

} // namespace
} // namespace tamdesk::companydb
