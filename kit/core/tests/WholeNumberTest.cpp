// One table for every reader of a whole number: what is taken, what is no number, what is beyond
// the bounds the caller holds.
#include "kit/core/WholeNumber.h"

#include <gtest/gtest.h>

namespace tamdesk::kitcore {
namespace {

// One row of the table: the text read, the bounds, the value expected (none when nothing is
// taken), and whether the text was refused for lying beyond the bounds rather than for being no
// number.
struct Case {
    const char* text;
    NumberBounds bounds;
    std::optional<std::int64_t> value;
    bool beyond;
};

TEST(WholeNumber, ReadsTrimmedSignedDigitsWithinBounds)
{
    // Default bounds cover the whole 64-bit range, so its maximum is taken and one past either end
    // is beyond; intBounds and {1, 13} narrow it the same way.
    const Case cases[] = {
        {"42", {}, 42, false},
        {"  42 ", {}, 42, false},
        {"+7", {}, 7, false},
        {"-7", {}, -7, false},
        {"007", {}, 7, false},
        {"", {}, std::nullopt, false},
        {"   ", {}, std::nullopt, false},
        {"4 2", {}, std::nullopt, false},
        {"1,000", {}, std::nullopt, false},
        {"1.5", {}, std::nullopt, false},
        {"0x10", {}, std::nullopt, false},
        {"12a", {}, std::nullopt, false},
        {"--1", {}, std::nullopt, false},
        {"+", {}, std::nullopt, false},
        {"9223372036854775807", {}, std::numeric_limits<std::int64_t>::max(), false},
        {"9223372036854775808", {}, std::nullopt, true},
        {"-9223372036854775809", {}, std::nullopt, true},
        {"2147483647", intBounds, 2147483647, false},
        {"2147483648", intBounds, std::nullopt, true},
        {"-2147483649", intBounds, std::nullopt, true},
        {"13", {1, 13}, 13, false},
        {"14", {1, 13}, std::nullopt, true},
        {"0", {1, 13}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The flag starts opposite to the expected result, so each check passes only if
        // wholeNumber writes it, non-numbers included.
        bool beyond = !c.beyond;
        EXPECT_EQ(wholeNumber(QString::fromUtf8(c.text), c.bounds, &beyond), c.value) << c.text;
        EXPECT_EQ(beyond, c.beyond) << c.text;
    }
    // wholeInt trims and reads within int bounds: 2147483648 gives no value.
    EXPECT_EQ(wholeInt(" -12 "), -12);
    EXPECT_EQ(wholeInt("2147483648"), std::nullopt);
}

} // namespace
} // namespace tamdesk::kitcore
