#include "outside/kvkresh/kvkresh.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of territories", "Liste des territoires"},
        outside::LookupFolder::DataRoot,
        "SELECT Kvmusk_code, Kvmusk_desc FROM kvmusk WHERE Kvmusk_code <> '' ORDER BY Kvmusk_code",
        {},
        {
            {"Kvmusk_code", {"Territory code", "Code de territoire"}, kit::PickMatch::Prefix},
            {"Kvmusk_desc", {"Description", "Description"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" void ApGetTerritory(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    if (result)
        *result = chosen;
}
