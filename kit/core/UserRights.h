#pragma once
// A user's rights: one bit per menu option in the 200-byte User_security field. The right of
// option (Menu, Group, Item) is bit Menu × 105 + Group × 15 + Item, least significant bit first
// within each byte (Menu and Group taken modulo 128); an option is named by its code and placed by
// the option list, so no module writes a bit number. Rights are read afresh from the data root's
// user table, so that a change made by the users-and-rights maintenance during this run applies.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::kitcore {

class UserRights {
public:
    static constexpr int Size = 200;
    using Bytes = std::array<std::uint8_t, Size>;

    UserRights() = default;
    // The bytes of a row: a null or short value yields zeros where it holds nothing.
    explicit UserRights(const std::vector<std::uint8_t>& bytes);

    // The bit of an option; bits beyond the 1600 of the field are no right at all.
    static int bit(std::uint8_t menu, std::uint8_t group, std::uint8_t item);

    bool has(std::uint8_t menu, std::uint8_t group, std::uint8_t item) const;
    // An option of the option list by its code; a code that names no option has no right.
    bool hasOption(std::string_view code) const;
    // An option whose bit lies beyond the field is refused (std::out_of_range).
    void set(std::uint8_t menu, std::uint8_t group, std::uint8_t item, bool value);

    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_{};
};

// The rights of the user with that code in the data root; nothing when the code is empty or the
// data root holds no such user.
std::optional<UserRights> readUserRights(const std::string& dataRoot, const std::string& userCode);

} // namespace tamdesk::kitcore
