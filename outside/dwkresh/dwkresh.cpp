/*
 * Offers the client territories of the shared dwmusk list for picking and copies the chosen code
 * into *result when the caller gives one.
 */
#include "outside/dwkresh/dwkresh.h"

#include "outside/common/TerritoryLookup.h"

extern "C" void ArGetTerritory(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(
        link, [](const tamdesk::kit::TLinkSection&) { return tamdesk::outside::territoryList("dwmusk"); });
    if (result)
        *result = chosen;
}
