/*
 * Lets the user pick a client of the current company from the cli table. The chosen code is copied
 * into the caller's string.
 */
#include "outside/dwsaple/dwsaple.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

// The empty Cli_code is kept out of the list, so an empty result can only come from closing
// without a choice.
outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of clients", "Liste des clients"},
        outside::LookupFolder::Company,
        "SELECT Cli_code, Cli_name FROM cli WHERE Cli_code <> '' ORDER BY Cli_code",
        {},
        {
            {"Cli_code", {"Client", "Client"}, kit::PickMatch::Prefix},
            {"Cli_name", {"Name", "Nom"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" void ArGetClient(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    // A null result pointer still shows the pick; only the copy is skipped.
    if (result)
        *result = chosen;
}
