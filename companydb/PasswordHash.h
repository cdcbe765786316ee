#pragma once
// Passwords of users and companies are kept as salted argon2id hashes (libsodium's string form,
// which carries its own salt and cost), never in the clear. The cost is a few tens of milliseconds
// per check, and nothing in the environment lowers it.
#include <string>
#include <string_view>

namespace tamdesk::companydb {

// The hash of a password (at most 127 characters of text). std::runtime_error when the library
// cannot hash (out of memory).
std::string hashPassword(std::string_view password);

// Whether `password` is the one `hash` was made from. A malformed hash never matches.
bool verifyPassword(std::string_view hash, std::string_view password);

// For test executables only (their fixtures call it; no program does): the hashes made from now on
// in this process take the library's lowest cost, so that tests that log in often stay quick.
void lowerPasswordHashCostForTests();

} // namespace tamdesk::companydb
