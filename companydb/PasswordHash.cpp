/*
 * Hashes and checks passwords with libsodium's argon2id string form, starting the library once per
 * process. A test switch lowers the cost of the hashes made after it is called.
 */
#include "companydb/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace tamdesk::companydb {

namespace {

void initialise()
{
    // sodium_init returns 0, or 1 when already started, and -1 on failure; the static makes it run
    // only once.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("the password library could not start");
}

bool lowCost = false;

} // namespace

std::string hashPassword(std::string_view password)
{
    initialise();
    const unsigned long long ops = lowCost ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const std::size_t memory = lowCost ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), ops, memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("the password could not be hashed (out of memory)");
    // The library writes a nul-terminated string into the buffer, so the std::string ends at that
    // nul.
    return hash;
}

bool verifyPassword(std::string_view hash, std::string_view password)
{
    initialise();
    // A hash of STRBYTES or more characters cannot fit the library's buffer with its terminator,
    // so it is treated as no match. The copy below adds the terminator the library needs.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

void lowerPasswordHashCostForTests()
{
    lowCost = true;
}

} // namespace tamdesk::companydb
