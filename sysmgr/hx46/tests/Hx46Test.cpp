// The list of users read back from its PDF: the range compared as text, language and company names,
// and no password anywhere.
#include "ReportText.h"
#include "ModuleFixture.h"
#include "UserList.h"

#include "db/Database.h"
#include "db/Owner.h"

namespace tamdesk::sysmgr::test {
using namespace tamdesk::test;
namespace {

using exporting::test::printedText;

// Each test gets a fresh installation plus five users. Their codes exercise text order, their
// languages exercise both language names, and their planted password must never print.
class Hx46Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        for (const auto& [code, language, company] : std::vector<std::tuple<const char*, int, int>>{
                 {"B", 10, 1}, {"C", 21062, 1}, {"D", 10, 7}, {"D1", 10, 1}, {"b", 10, 1}})
            insertRow(dataRoot(), "user",
                      RowValues{{"User_code", db::Value(code)}, {"User_name", db::Value(std::string("Name of ") + code)},
                                {"User_password", db::Value("TOPSECRETHASH")}, {"User_language", db::Value(language)},
                                {"User_company", db::Value(company)}});
        // root is opened only after the rows are in, on the same data root the report reads.
        root.setPath(dataRoot());
        root.open();
    }

    exporting::test::PrintedReport print(const QString& from, const QString& to)
    {
        auto document = buildUserList(root, from, to, {"Company One", "ADMIN"});
        return printedText(document->report);
    }

    // owner is declared before root, so it outlives the database it owns.
    db::Owner owner;
    db::Database root{owner};
};

TEST_F(Hx46Test, UsersWithLanguageAndCompanyAndNoPassword)
{
    // With toUser empty every user is listed: six lines, one more than the five inserted, because
    // the installation's own user counts too.
    const auto printed = print("B", "");
    const QString text = printed.text();
    for (const char* line : {"ADMIN", "B Name of B Canadian English 1", "C Name of C Canadien Français 1",
                             "D Name of D Canadian English 7", "Number of lines printed : 6"})
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("List of Users"));
    EXPECT_FALSE(text.contains("TOPSECRETHASH"));
    EXPECT_FALSE(text.contains("argon2"));
    EXPECT_FALSE(text.contains("secret"));
}

TEST_F(Hx46Test, TheRangeComparesCodesAsText)
{
    // " B " is trimmed to B; D1 and b both compare greater than D, so only B, C and D are listed,
    // hence three lines.
    const auto printed = print(" B ", "D");
    EXPECT_TRUE(printed.hasLine("B Name of B"));
    EXPECT_TRUE(printed.hasLine("D Name of D"));
    EXPECT_FALSE(printed.text().contains("D1"));
    EXPECT_FALSE(printed.text().contains("Name of b"));
    EXPECT_FALSE(printed.text().contains("ADMIN Admin"));
    EXPECT_TRUE(printed.hasLine("Number of lines printed : 3"));
}

TEST(UserRange, EmptyEndsAndTextOrder)
{
    struct Case {
        const char* code;
        const char* from;
        const char* to;
        bool listed;
    };
    // An empty toUser lists even a code below fromUser; an empty fromUser leaves the range open
    // below; D1 and lowercase b fall past D.
    for (const Case& test : {Case{"A", "Z", "", true}, Case{"A", "", "B", true}, Case{"D1", "B", "D", false},
                             Case{"b", "B", "D", false}, Case{"C", "B", "D", true}})
        EXPECT_EQ(inUserRange(test.code, test.from, test.to), test.listed) << test.code;
}

} // namespace
} // namespace tamdesk::sysmgr::test
