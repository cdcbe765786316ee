// Where columns stand: the 5-pixel gap, the closing of a removed column's gap, the band widths.
#include "ColumnPlacement.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

using Spans = std::vector<std::pair<int, int>>;

// Reduces columns to (left, width) pairs so that a whole layout compares in one expectation.
Spans spansOf(const std::vector<ReportColumn>& columns)
{
    Spans spans;
    for (const ReportColumn& column : columns)
        spans.emplace_back(column.left, column.width);
    return spans;
}

// Adds each width in turn through addColumn on the landscape band, with fields "F0", "F1" and so
// on, so the lefts come from addColumn. Widths 80, 60 and 100 stand at 0, 85 and 150.
std::vector<ReportColumn> columnsOfWidths(const std::vector<int>& widths)
{
    std::vector<ReportColumn> columns;
    for (int width : widths)
        addColumn(columns, {"F" + std::to_string(columns.size()), "", 0, width, false}, false);
    return columns;
}

TEST(ColumnPlacementTest, RemovingAColumnClosesItsGap)
{
    struct Case {
        std::vector<int> widths;
        std::size_t removed;
        Spans spans;
    };
    // Removing a column moves every later one left by its width plus the gap. Removing the 60 from
    // 80, 60, 100 moves the 100 from 150 to 85. Removing the only column leaves none, and an index
    // past the end changes nothing.
    const Case cases[] = {
        {{80, 60, 100}, 1, {{0, 80}, {85, 100}}},
        {{80, 60, 100}, 0, {{0, 60}, {65, 100}}},
        {{80, 60, 100}, 2, {{0, 80}, {85, 60}}},
        {{80}, 0, {}},
        {{80, 60}, 5, {{0, 80}, {85, 60}}},
    };
    for (const Case& c : cases) {
        auto columns = columnsOfWidths(c.widths);
        removeColumn(columns, c.removed);
        EXPECT_EQ(spansOf(columns), c.spans) << "removed " << c.removed;
    }
    // The next left follows the last column and a gap: 85 + 60 + 5 = 150.
    EXPECT_EQ(nextLeft(columnsOfWidths({80, 60})), 150);
}

TEST(ColumnPlacementTest, AColumnMayEndExactlyAtTheBandsRightEdge)
{
    struct Case {
        bool portrait;
        int width;
        Placement placement;
    };
    // After a first column of 100 the next starts at 105.
    const Case cases[] = {
        {true, 816 - 105, Placement::Added},     {true, 816 - 104, Placement::DoesNotFit},
        {false, 1057 - 105, Placement::Added},   {false, 1057 - 104, Placement::DoesNotFit},
        {true, 0, Placement::NoWidth},
    };
    // A second column starting at 105 with width 816 − 105 ends exactly at 816 and is added. One
    // pixel more is refused, and a zero width gives NoWidth. A refused column leaves only the
    // first.
    for (const Case& c : cases) {
        std::vector<ReportColumn> columns;
        ASSERT_EQ(addColumn(columns, {"A", "", 0, 100, false}, c.portrait), Placement::Added);
        EXPECT_EQ(addColumn(columns, {"B", "", 0, c.width, false}, c.portrait), c.placement) << c.width;
        EXPECT_EQ(columns.size(), c.placement == Placement::Added ? 2u : 1u);
    }
    EXPECT_EQ(pageWidth(true), 816);
    EXPECT_EQ(pageWidth(false), 1057);
}

TEST(ColumnPlacementTest, ASwitchToPortraitIsCheckedAgainstTheNarrowerBand)
{
    // The two widths plus a gap take 905 pixels, which fits the landscape band of 1057 but not the
    // portrait band of 816. Widths 400 and 411 end at 405 + 411 = 816.
    const auto wide = columnsOfWidths({500, 400});
    EXPECT_TRUE(fitsPage(wide, false));
    EXPECT_FALSE(fitsPage(wide, true));
    EXPECT_TRUE(fitsPage(columnsOfWidths({400, 411}), true)); // ends at 816
    EXPECT_FALSE(fitsPage(columnsOfWidths({400, 412}), true));
}

// A stored definition is held against what a page takes: every column within the band, and no
// more columns than the band takes at one pixel and a gap each, even where they overlap.
TEST(ColumnPlacementTest, AStoredDefinitionMustFitThePageItPrintsOn)
{
    // Builds count one-pixel columns, either a pixel and a gap apart or all stacked at left 0.
    const auto narrowColumns = [](int count, bool atOneLeft) {
        std::vector<ReportColumn> columns;
        for (int i = 0; i < count; ++i)
            columns.push_back({"F", "", atOneLeft ? 0 : i * (1 + ColumnGap), 1, false});
        return columns;
    };
    struct Case {
        std::vector<ReportColumn> columns;
        bool portrait;
        bool holds;
    };
    // n one-pixel columns with gaps take 6n − 5 pixels. So 136 take 811 within 816, and 177 take
    // 1057 within 1057. 137 portrait and 178 landscape are refused even when stacked at 0. An
    // empty list holds.
    const Case cases[] = {
        {columnsOfWidths({500, 400}), false, true},
        {columnsOfWidths({500, 400}), true, false},
        {narrowColumns(136, false), true, true}, // the last one ends at 811
        {narrowColumns(137, true), true, false},
        {narrowColumns(177, true), false, true},
        {narrowColumns(178, true), false, false},
        {narrowColumns(20000, false), false, false},
        {{}, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageHolds(c.columns, c.portrait), c.holds) << c.columns.size() << (c.portrait ? " portrait" : " landscape");
}

} // namespace
} // namespace tamdesk::gl
