/*
 * Lets the user pick a salesrep of the current company from the slsm table. The choice comes back
 * as text through the caller's string.
 */
#include "outside/dwnalve/dwnalve.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

// Rows with an empty Slsm_code are filtered out, so no offered row can give the same empty text
// that a cancel gives.
outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of salesmen", "Liste des vendeurs"},
        outside::LookupFolder::Company,
        "SELECT Slsm_code, Slsm_nom FROM slsm WHERE Slsm_code <> '' ORDER BY Slsm_code",
        {},
        {
            {"Slsm_code", {"Salesrep", "Vendeur"}, kit::PickMatch::Prefix},
            {"Slsm_nom", {"Name", "Nom"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" void ArGetSalesMan(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    // With a null result the pick still runs, but its choice is dropped.
    if (result)
        *result = chosen;
}
