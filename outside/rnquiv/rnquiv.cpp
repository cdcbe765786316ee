/*
 * Lets the user pick an account of the current company's chart from glm and returns its number.
 */
#include "outside/rnquiv/rnquiv.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
    // Account 0 is filtered out, keeping a real choice apart from the 0 of a cancel. The type
    // column is shown but not searched.
    return {
        {"List of accounts", "Liste des comptes"},
        outside::LookupFolder::Company,
        "SELECT Glm_account, Glm_description, Glm_type FROM glm WHERE Glm_account <> 0 ORDER BY Glm_account",
        {},
        {
            {"Glm_account", {"Account", "Compte"}, kit::PickMatch::Prefix},
            {"Glm_description", {"Description", "Description"}, kit::PickMatch::Contains},
            {"Glm_type", {"Type", "Type"}, kit::PickMatch::None},
        },
        {},
    };
}

} // namespace

extern "C" int GlGetAccount(tamdesk::kit::TLinkSection link)
{
    return tamdesk::outside::pickNumber(link, list);
}
