/*
 * Splits a line into items separated by commas or blanks, with items quoted in double quotes and a
 * doubled quote standing for one quote. commaItem writes an item so that splitCommaText reads it
 * back unchanged.
 */
#include "CommaText.h"

namespace tamdesk::gl {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> splitCommaText(std::string_view line)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < line.size() && isBlank(line[at]))
            ++at;
    };
    skipBlanks();
    while (at < line.size()) {
        std::string item;
        // A quote that is never closed takes the rest of the line as the item.
        if (line[at] == '"') {
            for (++at; at < line.size(); ++at) {
                if (line[at] != '"') {
                    item += line[at];
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    item += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        } else {
            // A blank also ends an unquoted item, so "a b" yields two items.
            while (at < line.size() && line[at] != ',' && !isBlank(line[at]))
                item += line[at++];
        }
        items.push_back(std::move(item));
        skipBlanks();
        // Only one comma is consumed here, so "a,,b" yields a, an empty item and b.
        if (at < line.size() && line[at] == ',') {
            ++at;
            skipBlanks();
            if (at == line.size())
                items.emplace_back(); // a trailing comma closes an empty last item
        }
    }
    return items;
}

std::string commaItem(std::string_view item, bool quoted)
{
    // An empty item is written as a pair of quotes; written bare it would leave no item to read
    // back.
    bool mustQuote = quoted || item.empty();
    for (char c : item)
        mustQuote = mustQuote || c == ',' || c == '"' || isBlank(c);
    if (!mustQuote)
        return std::string(item);
    std::string written = "\"";
    for (char c : item) {
        if (c == '"')
            written += '"';
        written += c;
    }
    return written + '"';
}

} // namespace tamdesk::gl
