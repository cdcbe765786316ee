// Comma text as the layout lines hold it: reading, quoting and the round trip of awkward items.
#include "CommaText.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

using Items = std::vector<std::string>;

TEST(CommaTextTest, SplitsLinesIntoItems)
{
    struct Case {
        const char* line;
        Items items;
    };
    // Blanks around unquoted items are dropped and empty items between or after commas are kept.
    // An empty line has no items, and an unclosed quote runs to the end of the line.
    const Case cases[] = {
        {R"(Glm_account,"Account",0,80)", {"Glm_account", "Account", "0", "80"}},
        {R"(Cli_name,"Name, city",85,60)", {"Cli_name", "Name, city", "85", "60"}},
        {R"(F,"Say ""hi""",0,8)", {"F", R"(Say "hi")", "0", "8"}},
        {"Glm_accountf, 0 , 80 ", {"Glm_accountf", "0", "80"}},
        {R"(F,"",0,1)", {"F", "", "0", "1"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {}},
        {R"(F,"unclosed)", {"F", "unclosed"}},
        {"a b", {"a", "b"}}, // an unquoted blank ends an item, as comma text reads it
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommaText(c.line), c.items) << c.line;
}

TEST(CommaTextTest, QuotesOnlyWhatMustBeQuotedUnlessAsked)
{
    // An empty item, a blank, a comma or a double quote forces quotes, and inner quotes are
    // doubled. A plain item stays bare unless quoting is asked for.
    EXPECT_EQ(commaItem("Glm_account"), "Glm_account");
    EXPECT_EQ(commaItem("Account", true), R"("Account")");
    EXPECT_EQ(commaItem("Year to date"), R"("Year to date")");
    EXPECT_EQ(commaItem("a,b"), R"("a,b")");
    EXPECT_EQ(commaItem(R"(5" wide)"), R"("5"" wide")");
    EXPECT_EQ(commaItem(""), R"("")");
}

TEST(CommaTextTest, AnyItemSurvivesARoundTrip)
{
    // Each awkward item, including a lone comma, a lone quote and an empty item, must read back
    // unchanged after the items are joined with commas.
    const Items items = {"plain", "two words", "com,ma", R"("quoted")", R"(a""b)", "", "Détail, été", ",", "\""};
    std::string line;
    for (const std::string& item : items)
        line += (line.empty() ? "" : ",") + commaItem(item);
    EXPECT_EQ(splitCommaText(line), items) << line;
}

} // namespace
} // namespace tamdesk::gl
