// The price lists offered to a client and the number it stores.
#include "PriceLists.h"

#include <gtest/gtest.h>

namespace tamdesk::arap {
namespace {

std::vector<int> numbers(const std::vector<PriceList>& lists)
{
    std::vector<int> result;
    for (const PriceList& list : lists)
        result.push_back(list.number);
    return result;
}

TEST(PriceLists, OnlyNamedListsAreOfferedInNumberOrder)
{
    struct Case {
        std::array<QString, 5> names;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {{"Retail", "Wholesale", "Export", "Staff", "Special"}, {1, 2, 3, 4, 5}},
        {{"", "", "Export", "", ""}, {3}},
        {{"Retail", "", "Export", " ", "Special"}, {1, 3, 5}},
        {{"", "", "", "", ""}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbers(namedPriceLists(c.names)), c.offered);
}

TEST(PriceLists, TheClientStoresTheNumberOfTheChosenList)
{
    // Lists 1 and 2 unnamed: list 3 is offered first and stored as 3.
    const auto lists = namedPriceLists({"", "", "Export", "Staff", ""});
    struct Case {
        int stored;
        int shownPlace;    // the place selected when the client is shown
        int chosenPlace;   // what the user then chooses (-1: nothing)
        int storedAfter;
    };
    const Case cases[] = {
        {3, 0, 0, 3},
        {4, 1, 1, 4},
        {3, 0, 1, 4},
        {1, -1, -1, 1},  // a list no longer named is kept until another is chosen
        {0, -1, -1, 0},
        {1, -1, 0, 3},
        {6, -1, -1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(priceListPlace(lists, c.stored), c.shownPlace) << c.stored;
        EXPECT_EQ(priceListToStore(lists, c.chosenPlace, c.stored), c.storedAfter) << c.stored;
    }
    EXPECT_EQ(priceListToStore(lists, 7, 2), 2) << "a place beyond the list";
}

} // namespace
} // namespace tamdesk::arap
