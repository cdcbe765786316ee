#include "core/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamdesk::db;

namespace {
// "é" written as "e" followed by the combining acute accent (NFD), as some keyboards and files give it.
constexpr const char* decomposedE = "e\u0301";
} // namespace

TEST(Text, CutCountsCharactersAfterNormalisation)
{
    struct Case {
        std::string text;
        std::size_t size;
        std::string expected;
    };
    const Case cases[] = {
        {"Montréal", 5, "Montr"},
        {"Montréal", 6, "Montré"},
        {std::string(decomposedE) + "cole", 3, "éco"},
        {"a😀b", 2, "a😀"},
        {"Québec", 50, "Québec"},
        {"Québec", 0, ""},
        {"ABCDEF", 3, "ABC"},
        // Never inside a character: a letter with a mark NFC cannot compose, scripts whose marks
        // follow their letter, pairs of surrogates and joined emoji.
        {"Mañana q\u0303", 7, "Mañana "},
        {"Mañana q\u0303", 8, "Mañana "},
        {"Mañana q\u0303", 9, "Mañana q\u0303"},
        {"नमस्ते", 3, "नम"}, // the virama stays with its letter
        {"北京市", 2, "北京"},
        {"Москва", 3, "Мос"},
        {"\U0001F1E8\U0001F1E6 Canada", 1, ""}, // a flag: two code points, one character
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 ok", 3, ""},
        {"\U00020000\U00020001", 1, "\U00020000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutToCharacters(c.text, c.size), c.expected) << c.text << " / " << c.size;
}

TEST(Text, CutOfAQStringIsTheSameCut)
{
    EXPECT_EQ(cutToCharacters(QString::fromUtf8("Café crème"), 4), QString::fromUtf8("Café"));
    EXPECT_EQ(cutToCharacters(QString::fromUtf8("e\u0301té"), 1), QString::fromUtf8("é"));
    EXPECT_EQ(cutToCharacters(QString::fromUtf8("a😀b"), 1), QStringLiteral("a"));
}

TEST(Text, NormalisesToComposedForm)
{
    EXPECT_EQ(normalizedNfc(std::string(decomposedE) + "t" + decomposedE), "été");
    EXPECT_EQ(normalizedNfc("plain"), "plain");
}

TEST(Text, CaseInsensitiveComparisonFoldsFullyButKeepsAccents)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"école", "ÉCOLE", 0},
        {"ÉCOLE", "e\u0301cole", 0},
        {"Straße", "STRASSE", 0},
        {"ﬁn", "FIN", 0},
        {"ΣΑΣ", "σας", 0},
        {"Account", "ACCOUNT", 0},
        {"e", "é", -1},
        {"ecole", "école", -1},
        {"abc", "ABD", -1},
        {"ab", "AB ", -1},
        {"z", "É", -1}, // code-point order: 'z' (U+007A) before 'é' (U+00E9)
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareCaseInsensitive(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compareCaseInsensitive(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(caseFolded("ÉCOLE Straße"), "école strasse");
}

// The comparison takes shortcuts over ASCII text; it must order every pair exactly as comparing
// the two case-folded forms does, also where a combining mark or a multi-character fold follows.
TEST(Text, CaseInsensitiveComparisonAgreesWithComparingFoldedForms)
{
    const char* pieces[] = {"", "a", "B", "e", "é", "E\u0301", "\u0301", "É", "ß", "SS", "ﬁ", "z", "İ", "K", "\u212A",
                            "1", " ", "ǰ", "œ", "\u00A0"};
    std::vector<std::string> texts;
    for (const char* first : pieces)
        for (const char* second : pieces)
            for (const char* third : {"", "\u0327"})
                texts.push_back(std::string(first) + second + third);
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    int mismatches = 0;
    for (const auto& x : texts)
        for (const auto& y : texts)
            if (compareCaseInsensitive(x, y) != sign(caseFolded(x).compare(caseFolded(y))) && ++mismatches <= 10)
                ADD_FAILURE() << '"' << x << "\" vs \"" << y << '"';
    EXPECT_EQ(mismatches, 0);
}
