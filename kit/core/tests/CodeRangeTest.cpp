// One table for every From/To selection of accounts or codes: open sides, bounds that are no
// number in each reading, bounds the wrong way round.
#include "kit/core/CodeRange.h"

#include <gtest/gtest.h>

namespace tamdesk::kitcore {
namespace {

TEST(CodeRange, SelectsBetweenTheBoundsAsEachReadingSays)
{
    struct Case {
        const char* from;
        const char* to;
        NoNumberBound noNumber;
        std::int64_t code;
        bool selected;
    };
    const Case cases[] = {
        {"", "", NoNumberBound::Open, 1000, true},
        {"1000", "2000", NoNumberBound::Open, 1000, true},
        {"1000", "2000", NoNumberBound::Open, 2000, true},
        {"1000", "2000", NoNumberBound::Open, 999, false},
        {"1000", "2000", NoNumberBound::Open, 2001, false},
        {" 1000 ", "", NoNumberBound::Open, 999999, true}, // an empty To is open
        {"", "2000", NoNumberBound::Open, -5, true},       // an empty From is open
        {"  ", "2000", NoNumberBound::Zero, -5, true},     // blanks are empty in either reading
        {"abc", "2000", NoNumberBound::Open, -5, true},
        {"abc", "2000", NoNumberBound::Zero, -5, false},
        {"abc", "2000", NoNumberBound::Zero, 0, true},
        {"1000", "abc", NoNumberBound::Open, 5000, true},
        {"1000", "abc", NoNumberBound::Zero, 5000, false},
        {"", "abc", NoNumberBound::Zero, 0, true},
        {"2000", "1000", NoNumberBound::Open, 1500, false}, // the wrong way round: nothing
        {"2000", "1000", NoNumberBound::Open, 2000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeRange(c.from, c.to, c.noNumber).contains(c.code), c.selected)
            << '"' << c.from << "\" to \"" << c.to << "\", " << c.code;
}

TEST(TextRange, SelectsCodesInStringOrder)
{
    struct Case {
        const char* from;
        const char* to;
        const char* code;
        bool selected;
    };
    const Case cases[] = {
        {"", "", "", true},
        {"S1", "", "S10", true}, // an empty To is open: longer codes after S1 are in
        {"S1", "", "S1", true},
        {"S1", "", "R9", false},
        {"S1", "", "", false},   // a client without a salesrep sorts first
        {"", "S1", "S10", false},
        {"C002", "C003", "C0025", true},
        {"C002", "C003", "C0031", false},
        {"c", "", "C", false},   // case counts: capitals sort first
        {" ", "  ", "A", true},  // blank bounds are empty
        {"C003", "C002", "C002", false}, // the wrong way round: nothing
        {"C003", "C002", "C003", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textRange(c.from, c.to).contains(c.code), c.selected)
            << '"' << c.from << "\" to \"" << c.to << "\", " << c.code;
}

TEST(TextRange, TypedBoundsKeepTheirBlanksAndInvertedPairsAreFound)
{
    struct Case {
        const char* from;
        const char* to;
        const char* code;
        bool selected;
        bool inverted;
    };
    const Case cases[] = {
        {"", "", "C1", true, false},
        {" ", "", "A", true, false},     // a blank From is a bound: "A" lies after it
        {"", " ", "A", false, false},    // a blank To is a bound: every code lies after it
        {"C1 ", "", "C1", false, false}, // the blank after a code counts
        {" C1", "C1", "C1", true, false},
        {"9", "12", "10", false, true},  // text order: "9" lies after "12"
        {"9", "", "95", true, false},
        {"9", "", "10", false, false},
        {"b", "B", "b", false, true},    // capitals sort first
        {"B", "B", "B", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typedTextRange(c.from, c.to).contains(c.code), c.selected)
            << '"' << c.from << "\" to \"" << c.to << "\", " << c.code;
        EXPECT_EQ(isInverted(c.from, c.to), c.inverted) << '"' << c.from << "\" to \"" << c.to << '"';
    }
}

} // namespace
} // namespace tamdesk::kitcore
