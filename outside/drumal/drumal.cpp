/*
 * Exports GetCompany, which lists the installation's companies from the data root's comp table,
 * leaving out code 0, and returns the chosen Comp_Code as an int.
 */
#include "outside/drumal/drumal.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of companies", "Liste des compagnies"},
        outside::LookupFolder::DataRoot,
        "SELECT Comp_Code, Comp_Name FROM comp WHERE Comp_Code <> 0 ORDER BY Comp_Code",
        {},
        {
            {"Comp_Code", {"Company", "Compagnie"}, kit::PickMatch::Prefix},
            {"Comp_Name", {"Name", "Nom"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" int GetCompany(tamdesk::kit::TLinkSection link)
{
    // pickNumber gives 0 on cancel, on failure, for a non-integer key or for one outside int
    // range, so 0 always means no company.
    return tamdesk::outside::pickNumber(link, list);
}
