/*
 * Quotes SQL names and lowercases ASCII letters, leaving any other byte unchanged.
 */
#include "db/SqlNames.h"

namespace tamdesk::db {

std::string quotedName(std::string_view name)
{
    std::string text = "\"";
    for (char c : name) {
        text += c;
        // A quote inside the name is doubled, so a"b becomes "a""b".
        if (c == '"')
            text += '"';
    }
    return text + '"';
}

std::string asciiLower(std::string_view text)
{
    std::string lower(text);
    for (auto& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

} // namespace tamdesk::db
