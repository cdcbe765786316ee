// The three layout memos of a definition: what the designer writes, what the runner reads back,
// and the lines it skips with a warning.
#include "ColumnPlacement.h"
#include "ReportLayout.h"

#include <gtest/gtest.h>

#include "l10n/LanguageManager.h"

namespace tamdesk::gl {
namespace {

// Three columns added on the portrait band stand at 0, 85 and 150. Only the totalled third column
// gets a total line. Every heading is quoted, while plain field items are not.
TEST(ReportLayoutTest, ThreeColumnsAddedAndTheSecondRemovedGiveTheseMemos)
{
    std::vector<ReportColumn> columns;
    ASSERT_EQ(addColumn(columns, {"Glm_account", "Account", 0, 80, false}, true), Placement::Added);
    ASSERT_EQ(addColumn(columns, {"Glm_description", "Description, long", 0, 60, false}, true), Placement::Added);
    ASSERT_EQ(addColumn(columns, {"Glm_tot_ytd", "Year to date", 0, 100, true}, true), Placement::Added);
    EXPECT_EQ(writeLayout(columns),
              (LayoutMemos{"Glm_account,\"Account\",0,80\r\n"
                           "Glm_description,\"Description, long\",85,60\r\n"
                           "Glm_tot_ytd,\"Year to date\",150,100",
                           "Glm_accountf,0,80\r\nGlm_descriptionf,85,60\r\nGlm_tot_ytdf,150,100",
                           "Glm_tot_ytdtotal,150,100"}));

    // Removing the middle column moves the last from 150 to 85 in all three memos. Reading those
    // memos back gives the same columns with no warning.
    removeColumn(columns, 1);
    const LayoutMemos memos = writeLayout(columns);
    EXPECT_EQ(memos, (LayoutMemos{"Glm_account,\"Account\",0,80\r\nGlm_tot_ytd,\"Year to date\",85,100",
                                  "Glm_accountf,0,80\r\nGlm_tot_ytdf,85,100", "Glm_tot_ytdtotal,85,100"}));
    const ReadLayout read = readLayout(memos);
    EXPECT_EQ(read.columns, columns);
    EXPECT_TRUE(read.warnings.empty());
}

TEST(ReportLayoutTest, HeadingsWithCommasAndQuotesSurviveARoundTrip)
{
    // Headings with a comma, inner quotes, accents or nothing at all must read back exactly, and
    // so must a total on a column that is not the first.
    const std::vector<ReportColumn> columns = {
        {"Cli_name", "Name, first", 0, 80, false},
        {"Cli_terr", R"(The "zone")", 85, 40, false},
        {"Cli_sales_ytd", "Ventes à ce jour", 130, 90, true},
        {"Cli_city", "", 225, 50, false},
    };
    const ReadLayout read = readLayout(writeLayout(columns));
    EXPECT_EQ(read.columns, columns);
    EXPECT_TRUE(read.warnings.empty());
}

TEST(ReportLayoutTest, ReadsWhatTheRunnerReads)
{
    // The runner trims blanks around numbers, takes left and width from the detail line, ignores
    // the detail line's first item and accepts a trailing line break.
    const ReadLayout read = readLayout({"Glm_current1,\"Period 1\",0,80\r\n",
                                        "anything, 10 , 70 \r\n", "Glm_current1total,10,70\r\n"});
    ASSERT_EQ(read.columns.size(), 1u);
    // The total line marks the column. Left and width are 10 and 70 from the detail line, not 0
    // and 80 from the heading line.
    EXPECT_EQ(read.columns[0], (ReportColumn{"Glm_current1", "Period 1", 10, 70, true}));
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_TRUE(readLayout({}).columns.empty());
    EXPECT_TRUE(readLayout({}).warnings.empty());
}

TEST(ReportLayoutTest, TotalLinesLoseOnlyTheirFirstTotal)
{
    struct Case {
        const char* item;
        const char* field;
    };
    // Only the first "total" is blanked, so "totaltotal" keeps five leading blanks. An item
    // without "total" names its own field.
    const Case cases[] = {
        {"Glm_current1total", "Glm_current1"},
        {"Glm_tot_ytdtotal", "Glm_tot_ytd"},
        {"totaltotal", "     total"},
        {"Glm_total_x", "Glm_     _x"},
        {"Cli_code", "Cli_code"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(totalledField(c.item), c.field) << c.item;
}

TEST(ReportLayoutTest, MalformedLinesAreSkippedWithAWarning)
{
    using W = LayoutWarning;
    struct Case {
        LayoutMemos memos;
        std::vector<std::string> fields;
        std::vector<LayoutWarning> warnings;
    };
    // A bad line costs only itself: the other lines still give their columns. Warnings carry the
    // memo and the line's rank from 1, and Details warnings use the rank of the heading line they
    // pair with.
    const Case cases[] = {
        // a heading line with three items; the next column still prints
        {{"A,\"a\",0\r\nB,\"b\",5,10", "Af,0,1\r\nBf,5,10", ""}, {"B"}, {W{LayoutMemo::Headings, 1}}},
        // a width that is not a number, a negative left
        {{"A,\"a\",0,x\r\nB,\"b\",5,10", "Af,0,x\r\nBf,-5,10", ""}, {}, {W{LayoutMemo::Details, 1}, W{LayoutMemo::Details, 2}}},
        // a heading line without its detail line
        {{"A,\"a\",0,10\r\nB,\"b\",15,10", "Af,0,10", ""}, {"A"}, {W{LayoutMemo::Details, 2}}},
        // a total for a field no column prints, a total without its numbers
        {{"A,\"a\",0,10", "Af,0,10", "Ztotal,0,10\r\nAtotal"}, {"A"}, {W{LayoutMemo::Totals, 1}, W{LayoutMemo::Totals, 2}}},
        // an empty field name
        {{"\"\",\"a\",0,10", "f,0,10", ""}, {}, {W{LayoutMemo::Headings, 1}}},
    };
    for (const Case& c : cases) {
        const ReadLayout read = readLayout(c.memos);
        std::vector<std::string> fields;
        for (const ReportColumn& column : read.columns)
            fields.push_back(column.field);
        EXPECT_EQ(fields, c.fields) << c.memos.headings;
        EXPECT_EQ(read.warnings, c.warnings) << c.memos.headings;
    }
}

TEST(ReportLayoutTest, WarningsAndRefusalsInBothLanguages)
{
    auto& languages = l10n::LanguageManager::instance();
    // The first message is expected in English before any language is set. The test sets English
    // back at its end, which leaves the manager as it was for what runs after.
    EXPECT_EQ(layoutWarningText({LayoutMemo::Totals, 3}),
              "Line 3 of the column totals cannot be read; the report is printed without it.");
    languages.setCurrent(l10n::French);
    EXPECT_EQ(layoutWarningText({LayoutMemo::Details, 2}),
              QString::fromUtf8("La ligne 2 des champs de détail est illisible; le rapport est imprimé sans elle."));
    // tooManyColumnsMessage names the width of the band asked for: 1057 for landscape (false) and
    // 816 for portrait (true).
    EXPECT_EQ(tooManyColumnsMessage(false),
              QString::fromUtf8("Les colonnes de ce rapport ne tiennent pas sur la page : la page a 1057 pixels de "
                                "largeur. Supprimez d'abord des colonnes dans la maintenance du rapport."));
    languages.setCurrent(l10n::English);
    EXPECT_EQ(tooManyColumnsMessage(true), "This report's columns do not fit on the page: the page is 816 pixels wide. "
                                           "Remove columns in the report's maintenance first.");
}

} // namespace
} // namespace tamdesk::gl
