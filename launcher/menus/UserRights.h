#pragma once
// Reads a user's rights afresh from the data root's user table, so that a change made by the
// users-and-rights maintenance during this run already applies.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::launcher {

// The User_security bytes of the user with that code (empty bytes for a null field); nothing when
// the data root holds no such user.
std::optional<std::vector<std::uint8_t>> readUserRights(const std::string& dataRoot, const std::string& userCode);

} // namespace tamdesk::launcher
