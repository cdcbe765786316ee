/*
 * Offers the supplier territories of the shared kvmusk list for picking and copies the chosen code
 * into *result when one is given.
 */
#include "outside/kvkresh/kvkresh.h"

#include "outside/common/TerritoryLookup.h"

extern "C" void ApGetTerritory(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(
        link, [](const tamdesk::kit::TLinkSection&) { return tamdesk::outside::territoryList("kvmusk"); });
    if (result)
        *result = chosen;
}
