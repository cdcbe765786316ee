/*
 * Lets the user pick one of the payment terms kept in the data root's dwpelts table, shared by
 * every company. The chosen terms code comes back as an int.
 */
#include "outside/dwtrisp/dwtrisp.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
    // Code 0 is filtered out, so no offered row can return the same 0 that stands for a cancel.
    // The days column is shown but left out of the search.
    return {
        {"List of terms", "Liste des termes"},
        outside::LookupFolder::DataRoot,
        "SELECT Dwpelts_code, Dwpelts_desc, Dwpelts_days FROM dwpelts WHERE Dwpelts_code <> 0 ORDER BY Dwpelts_code",
        {},
        {
            {"Dwpelts_code", {"Terms code", "Code de terme"}, kit::PickMatch::Prefix},
            {"Dwpelts_desc", {"Description", "Description"}, kit::PickMatch::Contains},
            {"Dwpelts_days", {"Number of days", "Nombre de jours"}, kit::PickMatch::None},
        },
        {},
    };
}

} // namespace

extern "C" int ArGet_Terms(tamdesk::kit::TLinkSection link)
{
    // Whatever pickNumber makes of the chosen row, or of a cancel, is returned unchanged.
    return tamdesk::outside::pickNumber(link, list);
}
