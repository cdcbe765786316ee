/*
 * Checks the naming rules for data on disk and in tables. companyFolder appends the company number
 * directly to the root's last folder name after dropping trailing separators and "." parts.
 * parseCompanyNumber accepts only canonical positive decimal text. Session tables, French
 * templates and glm period columns each get a suffix or number by the fixed rules shown.
 */
#include "companydb/GlmColumns.h"
#include "companydb/Paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace tamdesk::companydb {
namespace {

TEST(CompanyFolder, IsTheDataRootFollowedDirectlyByTheNumber)
{
    struct Case {
        const char* root;
        int company;
        const char* folder;
    };
    for (const Case& c : {
             Case{"/srv/tamdesk/data", 1, "/srv/tamdesk/data1"},
             Case{"/srv/tamdesk/data", 10, "/srv/tamdesk/data10"},
             Case{"/srv/tamdesk/data/", 12, "/srv/tamdesk/data12"},
             Case{"/srv/tamdesk/data//", 3, "/srv/tamdesk/data3"},
             Case{"/srv/tamdesk/./data", 2, "/srv/tamdesk/data2"},
             Case{"relative/data", 7, "relative/data7"},
             Case{"/srv/link/../data", 4, "/srv/link/../data4"}, // the system resolves ".." through the link
         }) {
        // Trailing separators and "." are removed before the number is appended, but ".." is kept.
        // For example "/srv/tamdesk/data//" with 3 gives "/srv/tamdesk/data3".
        EXPECT_EQ(companyFolder(c.root, c.company), std::filesystem::path(c.folder)) << c.root << " " << c.company;
    }
    EXPECT_NE(companyFolder("/d/data", 1), companyFolder("/d/data", 10));
}

TEST(CompanyFolder, RefusesNumbersBelowOneAndRootsThatNameNoFolder)
{
    for (int company : {0, -1, -10})
        EXPECT_THROW(companyFolder("/srv/data", company), std::invalid_argument) << company;
    // Roots whose path ends in no folder name, such as an empty root or "/", are refused because
    // there is nothing to append the number to.
    for (const char* root : {"", "/", ".", "./"})
        EXPECT_THROW(companyFolder(root, 1), std::invalid_argument) << root;
}

TEST(CompanyNumber, OnlyCanonicalPositiveDecimalTextNamesACompany)
{
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    for (const Case& c : {
             // Signs, leading zeros, blanks, decimals and path text are all rejected. 2147483647
             // is the largest int, and one more is refused rather than wrapped.
             Case{"1", 1}, Case{"12", 12}, Case{"2147483647", 2147483647},
             Case{"0", {}}, Case{"-1", {}}, Case{"+1", {}}, Case{"01", {}}, Case{" 1", {}},
             Case{"1 ", {}}, Case{"", {}}, Case{"1a", {}}, Case{"1.0", {}}, Case{"2147483648", {}},
             Case{"../1", {}},
         }) {
        EXPECT_EQ(parseCompanyNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

TEST(SessionTableName, AppendsTheSessionNumberSoTwoSessionsNeverShareATable)
{
    EXPECT_EQ(sessionTableName("jgldtmp", 3), "jgldtmp3");
    EXPECT_EQ(sessionTableName("jgldtmp", 4), "jgldtmp4");
    EXPECT_EQ(sessionTableName("car_temp", 12), "car_temp12");
    // The number follows the base name with no separator, so "gltmp1" and "gltmp11" stay distinct.
    // Session 0 is refused.
    EXPECT_NE(sessionTableName("gltmp", 1), sessionTableName("gltmp", 11));
    EXPECT_THROW(sessionTableName("jgldtmp", 0), std::invalid_argument);
}

TEST(TemplateName, FrenchTemplatesCarryTheLanguageSuffixBeforeAnyExtension)
{
    struct Case {
        const char* table;
        int language;
        const char* name;
    };
    for (const Case& c : {
             // English names are unchanged. French puts "FR" before the extension and keeps the
             // extension's case, so "Fa1frm2.DB" gives "Fa1frm2FR.DB". Any other language, such as
             // 1033, throws.
             Case{"glm", EnglishLanguage, "glm"},
             Case{"arecfrm.db", EnglishLanguage, "arecfrm.db"},
             Case{"glm", FrenchLanguage, "glmFR"},
             Case{"ctrl", FrenchLanguage, "ctrlFR"},
             Case{"Periods", FrenchLanguage, "PeriodsFR"},
             Case{"arecfrm.db", FrenchLanguage, "arecfrmFR.db"},
             Case{"Fa1frm2.DB", FrenchLanguage, "Fa1frm2FR.DB"},
         }) {
        EXPECT_EQ(templateName(c.table, c.language), c.name) << c.table;
    }
    EXPECT_THROW(templateName("glm", 1033), std::invalid_argument);
}

TEST(LanguageSuffix, IsTheLowByteWithoutItsTopBitThenTheHighByte)
{
    EXPECT_EQ(languageSuffix(FrenchLanguage), "FR");
    EXPECT_EQ(languageSuffix(0x4EC5), "EN"); // the low byte's top bit is cleared: 0xC5 gives 'E'
}

TEST(GlmColumns, PeriodZeroIsTheOpeningColumnFourteen)
{
    struct Case {
        GlmColumnSet set;
        int period;
        const char* field;
    };
    for (const Case& c : {
             // Periods 1 to 13 use their own column number, and period 0, the opening balance,
             // uses column 14 of each set. 14 and -1 are out of range.
             Case{GlmColumnSet::Current, 0, "Glm_current14"},
             Case{GlmColumnSet::Current, 1, "Glm_current1"},
             Case{GlmColumnSet::Current, 13, "Glm_current13"},
             Case{GlmColumnSet::Budget, 0, "Glm_budget14"},
             Case{GlmColumnSet::LastYear, 7, "Glm_ly7"},
         }) {
        EXPECT_EQ(glmPeriodField(c.set, c.period), c.field);
    }
    EXPECT_EQ(glmCurrentField(0), "Glm_current14");
    EXPECT_THROW(glmCurrentField(14), std::out_of_range);
    EXPECT_THROW(glmCurrentField(-1), std::out_of_range);
}

} // namespace
} // namespace tamdesk::companydb
