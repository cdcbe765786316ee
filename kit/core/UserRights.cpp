/*
 * Holds a user's 200-byte rights field and maps an option's menu, group and item to one bit of it;
 * readUserRights fills it from the user table of a data root. has() and set() both go through
 * bit(), so they always agree on which bit an option owns, and hasOption() first places a code
 * through the option list, then asks has().
 */
#include "kit/core/UserRights.h"

#include "kit/core/MenuLayout.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"

#include <algorithm>
#include <stdexcept>

namespace tamdesk::kitcore {

namespace {
constexpr int bitCount = UserRights::Size * 8;
}

UserRights::UserRights(const std::vector<std::uint8_t>& bytes)
{
    // bytes_ starts zeroed, so a shorter row leaves the remaining options without rights, and a
    // longer one is cut at Size bytes.
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), Size), bytes_.begin());
}

int UserRights::bit(std::uint8_t menu, std::uint8_t group, std::uint8_t item)
{
    // Example: menu 2, group 3, item 4 gives 2×105 + 3×15 + 4 = 259, which is byte 32, bit 3; menu
    // 130 reads as menu 2. Item is not reduced, so it can reach past its group.
    return (menu % 128) * 105 + (group % 128) * 15 + item;
}

bool UserRights::has(std::uint8_t menu, std::uint8_t group, std::uint8_t item) const
{
    const int index = bit(menu, group, item);
    // Menu 127 alone gives 13335, far past the 1600 bits, so every index must be checked before
    // the byte is read.
    if (index >= bitCount)
        return false;
    return (bytes_[index / 8] >> (index % 8)) & 1;
}

bool UserRights::hasOption(std::string_view code) const
{
    const auto place = findOption(code);
    return place && has(std::uint8_t(place->tag), std::uint8_t(place->group), std::uint8_t(place->item));
}

void UserRights::set(std::uint8_t menu, std::uint8_t group, std::uint8_t item, bool value)
{
    const int index = bit(menu, group, item);
    if (index >= bitCount)
        throw std::out_of_range("right bit " + std::to_string(index) + " lies beyond the rights field");
    // The mask is cast back to a byte, so that its complement clears exactly one bit and leaves
    // the other seven.
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    if (value)
        bytes_[index / 8] |= mask;
    else
        bytes_[index / 8] &= static_cast<std::uint8_t>(~mask);
}

std::optional<UserRights> readUserRights(const std::string& dataRoot, const std::string& userCode)
{
    if (userCode.empty())
        return std::nullopt;
    db::Owner owner;
    db::Database database(owner, dataRoot);
    database.open();
    db::Table users(database, "user.db");
    const auto row = users.readByKey({db::Value(userCode)});
    // An unknown user code yields nothing, as an empty one does above.
    if (!row)
        return std::nullopt;
    return UserRights(row->values.at(users.fieldIndex("User_security")).toBytes());
}

} // namespace tamdesk::kitcore
