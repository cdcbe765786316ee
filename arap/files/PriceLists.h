#pragma once
// The price lists a client can be put on: the lists 1 to 5 that the control record names. A client
// stores the number of its list, never its place among the named ones, since invoicing and the
// client display price and show by that number.
#include <QString>

#include <array>
#include <vector>

namespace tamdesk::arap {

struct PriceList {
    int number = 0; // 1 to 5
    QString name;
};

// The named lists, in number order; a list whose name is empty or blank is not offered.
std::vector<PriceList> namedPriceLists(const std::array<QString, 5>& names);

// The place of list `number` among `lists`, or -1 when it is not offered.
int priceListPlace(const std::vector<PriceList>& lists, int number);

// The number to store for the list at `place` of `lists`; with no list chosen (a place of -1) the
// client keeps `stored`, so that a list left unnamed since it was chosen is not lost by an edit.
int priceListToStore(const std::vector<PriceList>& lists, int place, int stored);

} // namespace tamdesk::arap
