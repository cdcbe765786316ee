/*
 * Tests a territory against a typed pattern of up to three positions, where a blank or '?' in the
 * pattern matches any character.
 */
#include "TerritoryPattern.h"

#include <algorithm>

namespace tamdesk::arap {

namespace {
constexpr int ComparedPositions = 3;

bool matchesAny(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('?');
}
} // namespace

bool territoryMatches(const QString& pattern, const QString& territory)
{
    if (pattern.isEmpty())
        return true;
    // A pattern longer than three is read only for its first three characters.
    const int compared = std::min(int(pattern.size()), ComparedPositions);
    for (int i = 0; i < compared; ++i) {
        if (matchesAny(pattern[i]))
            continue;
        // Only a fixed character can fail this check; past the territory's end it fails too.
        if (i >= territory.size() || territory[i] != pattern[i])
            return false;
    }
    // The position after a short pattern is the territory's end.
    return compared == ComparedPositions || territory.size() <= compared;
}

} // namespace tamdesk::arap
