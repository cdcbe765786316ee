/*
 * Writes, parses and locates the two marks of a template's text: tags and page breaks. A mark
 * counts only where its text is found at a position whose colour is the mark's colour. On that
 * rule rest snapSelection for editing, pageRanges for splitting pages and tagsIn for filling.
 */
#include "ledger/StatementText.h"

#include <algorithm>

namespace tamdesk::ledger {

QString tagText(int number)
{
    // tagText(12) gives "<field#0000012>"; a number of more than seven digits gives a longer text,
    // which parseTag rejects.
    return TagPrefix + QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0')) + u'>';
}

std::optional<int> parseTag(QStringView text)
{
    if (text.size() != TagLength || !text.startsWith(TagPrefix) || !text.endsWith(u'>'))
        return std::nullopt;
    const QStringView digits = text.mid(TagPrefix.size(), 7);
    // QChar::isDigit accepts digits of other scripts; the check keeps only ASCII 0 to 9.
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    return digits.toInt();
}

namespace {

bool isMarkAt(const ColouredText& text, int start, Mark mark)
{
    if (mark == Mark::Tag)
        return parseTag(QStringView(text.text).mid(start, TagLength)).has_value();
    return QStringView(text.text).mid(start, PageBreakLength) == PageBreakText;
}

std::uint32_t colourOf(Mark mark) { return mark == Mark::Tag ? TagColour : PageBreakColour; }
int lengthOf(Mark mark) { return mark == Mark::Tag ? TagLength : PageBreakLength; }
const QString& openingOf(Mark mark) { return mark == Mark::Tag ? TagPrefix : PageBreakText; }

} // namespace

std::optional<int> markStartAt(const ColouredText& text, int position, Mark mark)
{
    // A mark begins strictly before the position, so position 0 can never be inside one.
    if (position <= 0 || position >= text.text.size() || text.colourAt(position) != colourOf(mark))
        return std::nullopt;
    // A tag at 10 covers 10 to 24; for position 20 the search starts at 6 and finds "<field#" at
    // 10, before 20.
    const int from = std::max(0, position - lengthOf(mark) + 1);
    const int found = text.text.indexOf(openingOf(mark), from);
    if (found < 0 || found >= position || !isMarkAt(text, found, mark))
        return std::nullopt;
    return found;
}

std::pair<int, int> snapSelection(const ColouredText& text, int start, int end)
{
    for (Mark mark : {Mark::Tag, Mark::PageBreak})
        if (const auto begin = markStartAt(text, start, mark))
            start = *begin;
    for (Mark mark : {Mark::Tag, Mark::PageBreak})
        if (const auto begin = markStartAt(text, end, mark))
            end = *begin + lengthOf(mark);
    // Snapping can leave the end before the start; the max keeps the range from being reversed.
    return {start, std::max(start, end)};
}

namespace {

bool markedAt(const ColouredText& text, int start, Mark mark)
{
    return text.colourAt(start) == colourOf(mark) && isMarkAt(text, start, mark);
}

} // namespace

std::vector<std::pair<int, int>> pageRanges(const ColouredText& text)
{
    std::vector<std::pair<int, int>> pages;
    int begin = 0;
    for (int at = text.text.indexOf(PageBreakText); at >= 0; at = text.text.indexOf(PageBreakText, at + 1)) {
        // Red "<Page Break>" text marks a page; the same text in any other colour stays inside the
        // piece.
        if (!markedAt(text, at, Mark::PageBreak))
            continue;
        pages.emplace_back(begin, at);
        begin = at + PageBreakLength;
        // The loop adds one, so the next search starts right after the marker.
        at = begin - 1;
    }
    // The last piece is always added: text without a break gives one piece, the whole text.
    pages.emplace_back(begin, int(text.text.size()));
    return pages;
}

std::vector<TagPlace> tagsIn(const ColouredText& text)
{
    std::vector<TagPlace> tags;
    for (int at = text.text.indexOf(TagPrefix); at >= 0; at = text.text.indexOf(TagPrefix, at + 1))
        // Printing has always taken a tag in red as well as in navy.
        if ((text.colourAt(at) == TagColour || text.colourAt(at) == PageBreakColour) && isMarkAt(text, at, Mark::Tag)) {
            tags.push_back({at, *parseTag(QStringView(text.text).mid(at, TagLength))});
            // Skips the rest of the tag, so no match can start inside it.
            at += TagLength - 1;
        }
    return tags;
}

} // namespace tamdesk::ledger
