/*
 * Lets the user pick one of the installation's users from the data root and copies the chosen user
 * code into the caller's string.
 */
#include "outside/sivlot/sivlot.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
    // The table name is quoted because user is a reserved word in SQL; left bare, the query would
    // not name the table.
    return {
        {"List of users", "Liste des usagers"},
        outside::LookupFolder::DataRoot,
        "SELECT User_code, User_name FROM \"user\" WHERE User_code <> '' ORDER BY User_code",
        {},
        {
            {"User_code", {"User code", "Code d'usager"}, kit::PickMatch::Prefix},
            {"User_name", {"Name", "Nom"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" void Get_User(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    // A null result still shows the list; only the copy is skipped.
    if (result)
        *result = chosen;
}
