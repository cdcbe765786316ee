// The template text of a statement: tag codec, tag and page-break positions, selection snapping and
// pages, on texts whose characters carry colours.
#include "ledger/StatementText.h"

#include <gtest/gtest.h>

namespace tamdesk::ledger {
namespace {

// A text built from pieces each in one colour.
struct Piece {
    QString text;
    std::uint32_t colour = TextColour;
};

ColouredText coloured(const std::vector<Piece>& pieces)
{
    auto colours = std::make_shared<std::vector<std::uint32_t>>();
    QString text;
    for (const auto& piece : pieces) {
        text += piece.text;
        colours->insert(colours->end(), size_t(piece.text.size()), piece.colour);
    }
    return {text, [colours](int i) { return i >= 0 && size_t(i) < colours->size() ? (*colours)[size_t(i)] : TextColour; }};
}

TEST(StatementText, TagCodec)
{
    EXPECT_EQ(tagText(12), "<field#0000012>");
    EXPECT_EQ(tagText(12).size(), TagLength);
    EXPECT_EQ(tagText(9999999), "<field#9999999>");
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"<field#0000012>", 12},  {"<field#0000000>", 0},   {"<field#00000a2>", std::nullopt},
        {"<field#000012>", std::nullopt}, {"<field#00000123", std::nullopt}, {"<fiald#0000012>", std::nullopt},
        {"<field# 000012>", std::nullopt}, {"<field#-000012>", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTag(QString::fromLatin1(c.text)), c.number);
    }
}

TEST(StatementText, PositionsInsideTagsAndPageBreaksFollowTheirColour)
{
    // "Cash " tag(5 navy) " " page break(red) "x" and a tag-looking text in black.
    const auto text = coloured({{"Cash "}, {tagText(5), TagColour}, {" "}, {PageBreakText, PageBreakColour},
                                {"x"}, {tagText(6)}});
    const int tag = 5, pageBreak = 5 + 15 + 1, black = pageBreak + 12 + 1;
    struct Case {
        int position;
        Mark mark;
        std::optional<int> start;
    };
    const Case cases[] = {
        {tag, Mark::Tag, std::nullopt}, // at the first character: not inside
        {tag + 1, Mark::Tag, tag},
        {tag + 14, Mark::Tag, tag},
        {tag + 15, Mark::Tag, std::nullopt},
        {pageBreak + 6, Mark::PageBreak, pageBreak},
        {pageBreak + 6, Mark::Tag, std::nullopt},
        {pageBreak + 12, Mark::PageBreak, std::nullopt},
        {black + 3, Mark::Tag, std::nullopt}, // right text, wrong colour
        {0, Mark::Tag, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(markStartAt(text, c.position, c.mark), c.start);
    }
}

TEST(StatementText, SelectionNeverCutsATagOrPageBreak)
{
    const auto text = coloured({{"ab"}, {tagText(1), TagColour}, {"cd"}, {tagText(2), TagColour}, {"e"},
                                {PageBreakText, PageBreakColour}, {"f"}});
    const int tag1 = 2, tag2 = 2 + 15 + 2, pageBreak = tag2 + 15 + 1;
    struct Case {
        int start, end;
        int snappedStart, snappedEnd;
    };
    const Case cases[] = {
        {0, 1, 0, 1},                                  // plain text stays
        {tag1 + 4, tag2 + 7, tag1, tag2 + 15},         // middle of one tag to middle of another: both whole
        {tag1 + 4, tag1 + 4, tag1, tag1 + 15},         // a caret inside a tag takes the tag
        {tag1, tag1 + 15, tag1, tag1 + 15},            // already whole
        {pageBreak + 3, pageBreak + 3, pageBreak, pageBreak + 12},
        {tag2 + 15, pageBreak + 1, tag2 + 15, pageBreak + 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
        EXPECT_EQ(snapSelection(text, c.start, c.end), std::make_pair(c.snappedStart, c.snappedEnd));
    }
}

TEST(StatementText, PagesAreThePiecesBetweenPageBreaks)
{
    const auto none = coloured({{"one page"}});
    EXPECT_EQ(pageRanges(none), (std::vector<std::pair<int, int>>{{0, 8}}));
    const auto two = coloured({{"a"}, {PageBreakText, PageBreakColour}, {"bb"}, {PageBreakText, PageBreakColour},
                               {"c"}});
    EXPECT_EQ(pageRanges(two), (std::vector<std::pair<int, int>>{{0, 1}, {13, 15}, {27, 28}}));
    const auto atEnd = coloured({{"a"}, {PageBreakText, PageBreakColour}});
    EXPECT_EQ(pageRanges(atEnd), (std::vector<std::pair<int, int>>{{0, 1}, {13, 13}}));
    // A page break typed in black is text.
    const auto typed = coloured({{"a"}, {PageBreakText}, {"b"}});
    EXPECT_EQ(pageRanges(typed).size(), 1u);
}

TEST(StatementText, TagsInTextOrder)
{
    const auto text = coloured({{"x"}, {tagText(7), TagColour}, {tagText(3), PageBreakColour}, {tagText(4)},
                                {"<field#12>"}, {tagText(1), TagColour}});
    const auto tags = tagsIn(text);
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].number, 7);
    EXPECT_EQ(tags[0].position, 1);
    EXPECT_EQ(tags[1].number, 3); // a tag in red is a tag too
    EXPECT_EQ(tags[2].number, 1); // the one in black and the short one are text
}

} // namespace
} // namespace tamdesk::ledger
