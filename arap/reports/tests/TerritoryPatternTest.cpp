// The territory pattern against territories shorter than, as long as and longer than it.
#include "arap/reports/TerritoryPattern.h"

#include <gtest/gtest.h>

#include <set>

namespace tamdesk::arap {
namespace {

TEST(TerritoryPattern, SelectsTheTerritoriesOfEachPattern)
{
    const QString territories[] = {"", "A", "AB", "ABC", "BA", "XB", "ABCD"};
    const struct {
        const char* pattern;
        std::set<QString> selected;
    } cases[] = {
        {"A", {"A"}}, // one letter: that territory alone
        {"A??", {"A", "AB", "ABC", "ABCD"}},
        {"A  ", {"A", "AB", "ABC", "ABCD"}},
        {"A?", {"A", "AB"}},
        {"?B", {"AB", "XB"}}, // two characters, B second
        {"?B ", {"AB", "ABC", "XB", "ABCD"}},
        {"Z", {}},
        {"", {"", "A", "AB", "ABC", "BA", "XB", "ABCD"}},
        {"???", {"", "A", "AB", "ABC", "BA", "XB", "ABCD"}},
        {"ABCX", {"ABC", "ABCD"}}, // three positions compared, no more
        {"a", {}},                 // letters compare as typed
    };
    for (const auto& c : cases)
        for (const QString& territory : territories)
            EXPECT_EQ(territoryMatches(c.pattern, territory), c.selected.count(territory) == 1)
                << '"' << c.pattern << "\" against \"" << territory.toStdString() << '"';
}

} // namespace
} // namespace tamdesk::arap
