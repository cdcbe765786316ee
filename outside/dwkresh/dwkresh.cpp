#include "outside/dwkresh/dwkresh.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of territories", "Liste des territoires"},
        outside::LookupFolder::DataRoot,
        "SELECT Dwmusk_code, Dwmusk_desc FROM dwmusk WHERE Dwmusk_code <> '' ORDER BY Dwmusk_code",
        {},
        {
            {"Dwmusk_code", {"Territory code", "Code de territoire"}, kit::PickMatch::Prefix},
            {"Dwmusk_desc", {"Description", "Description"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" void ArGetTerritory(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    if (result)
        *result = chosen;
}
