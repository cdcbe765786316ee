/*
 * Lets the user pick one of the current company's financial statements by name. This entry point
 * takes the context by pointer rather than by value.
 */
#include "outside/morvane/morvane.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

// The name is both the only column and the search column, and empty names are filtered out.
outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of financial statements", "Liste des états financiers"},
        outside::LookupFolder::Company,
        "SELECT Rnfo_name FROM rnfo WHERE Rnfo_name <> '' ORDER BY Rnfo_name",
        {},
        {{"Rnfo_name", {"Statement", "État financier"}, kit::PickMatch::Contains}},
        {},
    };
}

} // namespace

extern "C" void GetRichReport(const tamdesk::kit::TLinkSection* link, std::string* result)
{
    // A null link shows no list at all and yields empty text, the same as a cancel.
    const std::string chosen = link ? tamdesk::outside::pickText(*link, list) : std::string();
    if (result)
        *result = chosen;
}
