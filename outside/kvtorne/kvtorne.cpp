/*
 * Lets the user pick a supplier of the current company from the sup table. The chosen code is
 * copied into the caller's string.
 */
#include "outside/kvtorne/kvtorne.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

// Suppliers with an empty Sup_code are not offered, so an empty result means no row was chosen.
outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of suppliers", "Liste des fournisseurs"},
        outside::LookupFolder::Company,
        "SELECT Sup_code, Sup_name FROM sup WHERE Sup_code <> '' ORDER BY Sup_code",
        {},
        {
            {"Sup_code", {"Supplier", "Fournisseur"}, kit::PickMatch::Prefix},
            {"Sup_name", {"Name", "Nom"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" void ApGetSupplier(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    // A null result pointer does not stop the pick; the choice is simply not copied.
    if (result)
        *result = chosen;
}
