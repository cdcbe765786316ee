// The designer's rules without its form: the tables of each selector, the renaming of old
// catalogue rows, adding and taking out columns (with the total asked only where allowed), the
// band filler, the report number a post needs, and the texts in both languages.
#include "DesignerRules.h"

#include "l10n/LanguageManager.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

// The selector is matched exactly, so a different case or a leading blank gives no tables.
TEST(DesignerRulesTest, SelectorChoosesTheTablesAndHelp)
{
    struct Case {
        QString selector;
        std::optional<DesignerTables> tables;
    };
    const Case cases[] = {
        {"", DesignerTables{"glrpth", "glmrpt", 120}},
        {"gl", DesignerTables{"glrpth", "glmrpt", 120}},
        {"ar", DesignerTables{"arrpth", "clirpt", 215}},
        {"ap", DesignerTables{"aprpth", "suprpt", 314}},
        {"pa", DesignerTables{"parpth", "emprpt", 102}},
        {"PA", std::nullopt},
        {" gl", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(designerTables(c.selector), c.tables) << c.selector.toStdString();
}

TEST(DesignerRulesTest, OldOpeningBalanceNamesAreRenamed)
{
    // Only the exact "<column> 0" names of the three columns are renamed; a lowercase name or
    // period 1 keeps its name.
    const std::pair<QString, QString> cases[] = {
        {"Glm_current 0", "Glm_current14"}, {"Glm_budget 0", "Glm_budget14"}, {"Glm_ly 0", "Glm_ly14"},
        {"Glm_budget14", "Glm_budget14"},   {"Glm_budget 1", "Glm_budget 1"}, {"glm_ly 0", "glm_ly 0"},
    };
    for (const auto& [name, renamed] : cases)
        EXPECT_EQ(currentCatalogueName(name), renamed) << name.toStdString();
}

using Spans = std::vector<std::tuple<std::string, int, int, bool>>;

// Columns are reduced to their field, left, width and total, so a whole layout can be compared at
// once.
Spans spansOf(const std::vector<ReportColumn>& columns)
{
    Spans spans;
    for (const ReportColumn& column : columns)
        spans.emplace_back(column.field, column.left, column.width, column.total);
    return spans;
}

// Field a does not allow a total, so yes is not called for it, while b and c each ask once.
TEST(DesignerRulesTest, TheSameFieldTwiceAddsThenRemovesAndTotalsFollowTheirHeadings)
{
    std::vector<ReportColumn> columns;
    int asked = 0;
    auto yes = [&] { ++asked; return true; };
    const CatalogueField a{"Glm_acct", "Account", 80, false};
    const CatalogueField b{"Glm_current1", "Period 1", 60, true};
    const CatalogueField c{"Glm_current2", "Period 2", 100, true};

    EXPECT_EQ(toggleColumn(columns, a, true, yes), ColumnToggle::Added);
    EXPECT_EQ(asked, 0); // no total may be asked for this field
    EXPECT_EQ(toggleColumn(columns, b, true, yes), ColumnToggle::Added);
    EXPECT_EQ(toggleColumn(columns, c, true, yes), ColumnToggle::Added);
    EXPECT_EQ(asked, 2);
    // Columns are placed 5 apart: a runs from 0 to 80, b starts at 85 and ends at 145, and c
    // starts at 150.
    EXPECT_EQ(spansOf(columns), (Spans{{"Glm_acct", 0, 80, false}, {"Glm_current1", 85, 60, true},
                                       {"Glm_current2", 150, 100, true}}));

    EXPECT_EQ(toggleColumn(columns, b, true, yes), ColumnToggle::Removed);
    EXPECT_EQ(asked, 2); // a removal asks nothing
    // Removing b moves c left to 85 and closes the gap.
    EXPECT_EQ(spansOf(columns), (Spans{{"Glm_acct", 0, 80, false}, {"Glm_current2", 85, 100, true}}));

    const LayoutMemos memos = writeLayout(columns);
    // The totals memo holds only the columns that have a total, as the field plus "total", its
    // left and its width.
    EXPECT_EQ(memos.totals, "Glm_current2total,85,100");
}

TEST(DesignerRulesTest, AnsweringNoLeavesTheColumnWithoutTotal)
{
    std::vector<ReportColumn> columns;
    // Answering no still adds the column.
    EXPECT_EQ(toggleColumn(columns, {"Cli_balance", "Balance", 90, true}, true, [] { return false; }),
              ColumnToggle::Added);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_FALSE(columns[0].total);
}

TEST(DesignerRulesTest, AColumnPastTheBandIsRefusedUntilLandscape)
{
    struct Case {
        int firstWidth;
        bool portrait;
        ColumnToggle second;
    };
    // The second column of width 100 starts at firstWidth + 5.
    const Case cases[] = {
        {711, true, ColumnToggle::Added},       // ends at 816
        {712, true, ColumnToggle::DoesNotFit},  // would end at 817
        {712, false, ColumnToggle::Added},
        {952, false, ColumnToggle::Added},      // ends at 1057
        {953, false, ColumnToggle::DoesNotFit},
    };
    // The first column does not allow a total, so calling never would mean the question was asked
    // wrongly.
    auto never = [] { ADD_FAILURE() << "asked for a total"; return false; };
    for (const Case& c : cases) {
        std::vector<ReportColumn> columns;
        int asked = 0;
        ASSERT_EQ(toggleColumn(columns, {"A", "A", c.firstWidth, false}, c.portrait, never), ColumnToggle::Added);
        // The comma expression counts the question and answers no.
        EXPECT_EQ(toggleColumn(columns, {"B", "B", 100, true}, c.portrait, [&] { return ++asked, false; }), c.second)
            << c.firstWidth;
        const bool added = c.second == ColumnToggle::Added;
        EXPECT_EQ(columns.size(), added ? 2u : 1u);
        // A refused column asks nothing, and an added one asks once.
        EXPECT_EQ(asked, added ? 1 : 0); // a refused column asks nothing
    }
    std::vector<ReportColumn> columns;
    // A zero width gives NoWidth, and nothing is added.
    EXPECT_EQ(toggleColumn(columns, {"A", "A", 0, true}, true, never), ColumnToggle::NoWidth);
    EXPECT_TRUE(columns.empty());
}

TEST(DesignerRulesTest, FillerAndReportNumber)
{
    // Each width rounds up to whole sevens: 80 gives 86/7 = 12, and 84 gives 90/7 = 12.
    const std::pair<int, int> fillers[] = {{0, 0}, {1, 1}, {7, 1}, {8, 2}, {80, 12}, {84, 12}};
    for (const auto& [width, letters] : fillers)
        EXPECT_EQ(fillerLength(width), letters) << width;

    // Only an empty number or a leading blank is refused; a trailing blank is accepted.
    const std::pair<QString, bool> numbers[] = {{"", false}, {" 1", false}, {"1", true}, {"12 ", true}};
    for (const auto& [typed, accepted] : numbers)
        EXPECT_EQ(reportNumberAccepted(typed), accepted) << typed.toStdString();
}

TEST(DesignerRulesTest, TextsInBothLanguages)
{
    auto& languages = l10n::LanguageManager::instance();
    languages.setCurrent(l10n::English);
    EXPECT_EQ(totalQuestion(), "Do you want a total for this field?");
    EXPECT_EQ(missingNumberMessage(), "A report needs a number before it can be saved.");
    languages.setCurrent(l10n::French);
    EXPECT_EQ(totalQuestion(), "Voulez-vous un total pour ce champ?");
    EXPECT_EQ(missingNumberMessage(), "Un rapport doit avoir un numéro avant d'être enregistré.");
    // The current language is set back to English so that later tests start from it.
    languages.setCurrent(l10n::English);
}

} // namespace
} // namespace tamdesk::gl
