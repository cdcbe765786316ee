// The option list without a screen: every option's rights bit, the codes of other entry points,
// and the rights checked on every path that starts an option.
#include "kit/core/MenuLayout.h"
#include "kit/core/OptionCodeRules.h"
#include "kit/core/OptionRights.h"
#include "kit/core/UserRights.h"

#include <gtest/gtest.h>

namespace tamdesk::kitcore {
namespace {

UserRights rightsWith(std::initializer_list<int> bits)
{
    std::vector<std::uint8_t> bytes(UserRights::Size, 0);
    for (const int bit : bits)
        bytes[bit / 8] |= std::uint8_t(1u << (bit % 8));
    return UserRights(bytes);
}

TEST(MenuLayout, EachOptionHasTheRightsBitOfItsPlace)
{
    // First and last option of each group that has options, so that a missing or misplaced item
    // anywhere in a group shows.
    const std::pair<const char*, int> cases[] = {
        {"rn41", 0},    {"rn58", 2},    {"rn43", 15},   {"rn52", 16},   {"rn47", 30},   {"rn59", 38},
        {"rn45", 45},   {"rn54", 47},   {"dw41", 105},  {"dw491", 107}, {"dw45", 120},  {"dw46", 121},
        {"dw44", 135},  {"dw43", 140},  {"dw51", 150},  {"dw52", 151},  {"kv41", 210},  {"kv471", 211},
        {"kv44", 225},  {"kv49", 227},  {"kv43", 240},  {"kv42", 245},  {"kv50", 255},  {"kv52", 257},
        {"hx42", 315},  {"hx51", 320},  {"hx47", 345},  {"hx46", 346},  {"mz41", 420},  {"mz42", 435},
        {"mz45", 450},  {"mz44", 453},  {"mz47", 465},  {"mz50", 467},  {"bq541", 525}, {"bq63", 534},
        {"bq44", 540},  {"bq46", 541},  {"bq42", 555},  {"bq703", 560}, {"bq48", 570},  {"bq5004", 575},
        {"sv41", 630},  {"sv50", 632},  {"sv43", 645},  {"sv44", 660},  {"sv48", 665},  {"sv51", 675},
        {"sv52", 676},
    };
    for (const auto& [code, bit] : cases) {
        const auto place = findOption(code);
        ASSERT_TRUE(place) << code;
        EXPECT_EQ(UserRights::bit(place->tag, place->group, place->item), bit) << code;
    }
    for (const char* notAnOption : {"rn43f", "svopen", "svcreate", "plenik", "RN41"})
        EXPECT_FALSE(findOption(notAnOption)) << notAnOption;
}

TEST(OptionCodeRules, SuffixesOfOtherEntryPoints)
{
    struct Case {
        const char* code;
        const char* option;
        bool shortcut;
    };
    const Case cases[] = {
        {"rn43f", "rn43", false}, {"dw41S", "dw41", true},   {"vrosk", "vrosk", false},
        {"vroskf", "vrosk", false}, {"hx42fp", "hx42", false}, {"hx42pf", "hx42p", false},
        {"rn43", "rn43", false},  {"rn43Sf", "rn43", true},  {"", "", false},
    };
    for (const Case& c : cases) {
        const OptionRequest request = readOptionCode(c.code);
        EXPECT_EQ(request.code, c.option) << c.code;
        EXPECT_EQ(request.fromShortcut, c.shortcut) << c.code;
    }
    EXPECT_TRUE(needsTrackerDatabase("sv41"));
    EXPECT_FALSE(needsTrackerDatabase("svcreate"));
    EXPECT_FALSE(needsTrackerDatabase("rn41"));
    // The data root's users and companies can be kept with no company linked; nothing else can.
    for (const auto& [code, needs] : {std::pair{"hx43", false}, {"vrosk", false}, {"hx46", false}, {"hx47", false},
                                      {"plenik", false}, {"hx42", true}, {"rn43", true}, {"sv41", true}})
        EXPECT_EQ(needsCompany(code), needs) << code;
}

TEST(OptionRights, EveryPathIsCheckedByTheOptionsOwnBit)
{
    const UserRights rights = rightsWith({226, 315});
    EXPECT_TRUE(mayStartOption(rights, "kv45"));
    EXPECT_FALSE(mayStartOption(rights, "kv44"));
    EXPECT_TRUE(mayStartOption(rights, "svcreate"));
    EXPECT_FALSE(mayStartOption(rights, "plenik"));
    EXPECT_FALSE(mayStartOption(rights, "kv4")); // never by a part of a code

    struct Case {
        const char* program;
        const char* security;
        bool allowed;
    };
    const Case tools[] = {
        {"plenik", "hx42", true},  // like the parameters option, which the user has
        {"plenik", "hx43", false},
        {"kv44", "hx42", false},   // a library of an option needs that option's right
        {"kv45", "", true},
        {"notepad", "", true},     // no option named: always allowed
        {"notepad", "kv45f", true}, // quick items are not options
        {"notepad", "sv41", true},  // the tracker's options are not looked at
    };
    for (const Case& c : tools)
        EXPECT_EQ(mayStartToolsEntry(rights, c.program, c.security), c.allowed) << c.program << " " << c.security;
}

} // namespace
} // namespace tamdesk::kitcore
