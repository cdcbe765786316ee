// A product's key made by the list and taken apart by the forms, in characters: line codes of one to
// three letters, accented or not, come back whole with their item codes.
#include "kit/core/ProductKey.h"

#include <gtest/gtest.h>

namespace tamdesk::kitcore {
namespace {

TEST(ProductKey, TheListsKeySplitsBackIntoTheSameProduct)
{
    struct Case {
        const char* lineCode; // as stored or typed
        const char* itemCode;
        const char* key;
        const char* paddedLine; // what the split gives back
    };
    const Case cases[] = {
        {"AB", "X1", "AB X1", "AB "},
        {"ABC", "Y2", "ABCY2", "ABC"},
        {"É", "X2", "É  X2", "É  "},          // one accented letter: two blanks, not one
        {"É  ", "X2", "É  X2", "É  "},        // already padded
        {"ÀB", "X5", "ÀB X5", "ÀB "},         // two bytes of three are not three characters
        {"ÉTÉ", "À1", "ÉTÉÀ1", "ÉTÉ"},        // three accented letters
        {"ÇA", "Œ9 ", "ÇA Œ9 ", "ÇA "},       // the item code keeps its own letters and blanks
        {"E\xCC\x81", "Z", "É  Z", "É  "},    // an accent typed apart is one letter with it
        {"", "X1", "   X1", "   "},
        {"ABCD", "X1", "ABCX1", "ABC"},        // a longer line code is cut to three
    };
    for (const Case& c : cases) {
        const std::string key = productKey(c.lineCode, c.itemCode);
        EXPECT_EQ(key, c.key) << c.lineCode << '/' << c.itemCode;
        const ProductKey split = splitProductKey(key);
        EXPECT_EQ(split.lineCode, c.paddedLine) << key;
        EXPECT_EQ(split.itemCode, c.itemCode) << key;
        EXPECT_EQ(paddedLineCode(c.lineCode), c.paddedLine) << c.lineCode;
    }
}

TEST(ProductKey, AKeyOfThreeCharactersOrFewerHasNoItemCode)
{
    struct Case {
        const char* chosen;
        const char* lineCode;
    };
    const Case cases[] = {{"AB ", "AB "}, {"A", "A"}, {"É", "É"}, {"ÉTÉ", "ÉTÉ"}, {"", ""}};
    for (const Case& c : cases) {
        const ProductKey split = splitProductKey(c.chosen);
        EXPECT_EQ(split.lineCode, c.lineCode) << c.chosen;
        EXPECT_EQ(split.itemCode, "") << c.chosen;
    }
}

TEST(ProductKey, ALineCodeIsCutLikeAStoredFieldNeverInsideALetter)
{
    // "q" with an acute accent has no single code point: cut with its accent or not at all.
    EXPECT_EQ(paddedLineCode("ABq\xCC\x81"), "AB ");
    EXPECT_EQ(paddedLineCode("Aq\xCC\x81"), "Aq\xCC\x81");
}

} // namespace
} // namespace tamdesk::kitcore
