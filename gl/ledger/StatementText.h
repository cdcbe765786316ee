#pragma once
// The text of a financial statement template: field tags ("<field#0000012>", always 15 characters,
// written in navy) stand for amounts, page breaks ("<Page Break>", 12 characters, in red) separate
// the pages. A tag or page break is recognised at a position only where the character has its
// colour, so text the user typed that merely looks like a tag is left alone.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tamdesk::ledger {

inline constexpr int TagLength = 15;
inline constexpr int PageBreakLength = 12;
inline const QString TagPrefix = QStringLiteral("<field#");
inline const QString PageBreakText = QStringLiteral("<Page Break>");

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t TagColour = 0x000080;       // navy
inline constexpr std::uint32_t PageBreakColour = 0xFF0000; // red
inline constexpr std::uint32_t TextColour = 0x000000;

// "<field#" + the number on seven digits + ">".
QString tagText(int number);
// The number of a 15-character tag text; nothing when the text is not a tag.
std::optional<int> parseTag(QStringView text);

// The text of a template with the colour of each character (position i of text has colourAt(i)).
struct ColouredText {
    QString text;
    std::function<std::uint32_t(int)> colourAt;
};

enum class Mark { Tag, PageBreak };

// Where the tag or page break that covers `position` begins (strictly before it); nothing when the
// position is not inside one.
std::optional<int> markStartAt(const ColouredText& text, int position, Mark mark);

// A selection moved outward so that it never cuts a tag or page break in two: a start inside one
// moves back to its beginning, then an end inside one moves to its end.
std::pair<int, int> snapSelection(const ColouredText& text, int start, int end);

// The pieces of text between page breaks, as [begin, end) ranges; the markers are left out. A text
// ending with a page break gives an empty last piece.
std::vector<std::pair<int, int>> pageRanges(const ColouredText& text);

// Every tag of the text in the order it appears: its position and number.
struct TagPlace {
    int position;
    int number;
};
std::vector<TagPlace> tagsIn(const ColouredText& text);

} // namespace tamdesk::ledger
