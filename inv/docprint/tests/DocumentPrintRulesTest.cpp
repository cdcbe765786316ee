/*
 * Checks the two line rules of a printed document against tables of cases, naming each failure by
 * its case.
 */
#include "DocumentPrintRules.h"

#include <gtest/gtest.h>

using namespace tamdesk::docprint;

namespace {

const ProductDescriptions widget{"Widget", "Gadget"};

struct DescriptionCase {
    const char* what;
    LineToDescribe line;
    const char* printed;
};

} // namespace

TEST(PrintedDescription, SecondLanguageOnlyForAnUneditedProductLine)
{
    // Each line gives the language, line code, item code, line description and the product's
    // descriptions. The second description prints only when every condition holds: a language
    // other than empty, 0 or 1; both codes set; a line code other than N or R in either case; the
    // description unedited; and a second description that is not empty.
    const DescriptionCase cases[] = {
        {"client of the second language", {"2", "AB ", "X1", "Widget", widget}, "Gadget"},
        {"any language other than 0 and 1", {"3", "AB ", "X1", "Widget", widget}, "Gadget"},
        {"description edited on the line", {"2", "AB ", "X1", "Widget, blue", widget}, "Widget, blue"},
        {"first-language client", {"1", "AB ", "X1", "Widget", widget}, "Widget"},
        {"language 0", {"0", "AB ", "X1", "Widget", widget}, "Widget"},
        {"no language", {"", "AB ", "X1", "Widget", widget}, "Widget"},
        {"product not on file", {"2", "AB ", "X1", "Widget", std::nullopt}, "Widget"},
        {"empty second description", {"2", "AB ", "X1", "Widget", ProductDescriptions{"Widget", ""}}, "Widget"},
        {"text line N", {"2", "N  ", "X1", "Widget", widget}, "Widget"},
        {"text line n", {"2", "n", "X1", "Widget", widget}, "Widget"},
        {"line code R", {"2", "R  ", "X1", "Widget", widget}, "Widget"},
        {"line code r", {"2", "r", "X1", "Widget", widget}, "Widget"},
        {"no line code", {"2", "   ", "X1", "Widget", widget}, "Widget"},
        {"no item code", {"2", "AB ", "", "Widget", widget}, "Widget"},
    };
    for (const DescriptionCase& c : cases)
        EXPECT_EQ(printedDescription(c.line), QString::fromUtf8(c.printed)) << c.what;
}

TEST(LineFigures, HiddenWhenNothingIsOrdered)
{
    // Only zero hides the figures; a fraction or a negative quantity shows them.
    EXPECT_FALSE(showsLineFigures(0)) << "a text line, or one with nothing ordered";
    EXPECT_TRUE(showsLineFigures(2)) << "ordered";
    EXPECT_TRUE(showsLineFigures(0.5)) << "a part ordered";
    EXPECT_TRUE(showsLineFigures(-1)) << "a return";
}
