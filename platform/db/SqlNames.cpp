#include "db/SqlNames.h"

#include "core/Text.h"

namespace tamdesk::db {

std::string quotedName(std::string_view name)
{
    std::string text = "\"";
    for (char c : name) {
        text += c;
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

bool sameName(std::string_view a, std::string_view b)
{
    return asciiLower(a) == asciiLower(b) || compareCaseInsensitive(a, b) == 0;
}

} // namespace tamdesk::db
