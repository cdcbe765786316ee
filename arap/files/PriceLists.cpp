/*
 * Maps between price list numbers and their places among the lists offered. Since blank names are
 * dropped, places shift: names only for lists 2 and 4 give place 0 to list 2 and place 1 to list
 * 4.
 */
#include "PriceLists.h"

namespace tamdesk::arap {

std::vector<PriceList> namedPriceLists(const std::array<QString, 5>& names)
{
    std::vector<PriceList> lists;
    for (int number = 1; number <= 5; ++number) {
        const QString& name = names[size_t(number - 1)];
        if (!name.trimmed().isEmpty())
            lists.push_back({number, name});
    }
    return lists;
}

int priceListPlace(const std::vector<PriceList>& lists, int number)
{
    for (size_t place = 0; place < lists.size(); ++place)
        if (lists[place].number == number)
            return int(place);
    return -1;
}

int priceListToStore(const std::vector<PriceList>& lists, int place, int stored)
{
    if (place < 0 || place >= int(lists.size()))
        return stored;
    return lists[size_t(place)].number;
}

} // namespace tamdesk::arap
