/*
 * Builds the lookup list of a territory table in the data root from the table's name alone. The
 * code and description field names, the query and the columns are all derived from that name.
 */
#include "outside/common/TerritoryLookup.h"

#include <cctype>

namespace tamdesk::outside {

LookupList territoryList(const std::string& table)
{
    // The fields carry the table's name with a capital: Dwmusk_code in dwmusk.
    std::string field = table;
    // The first letter is uppercased: "kvmusk" gives Kvmusk_code and Kvmusk_desc.
    field.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(field.front())));
    const std::string code = field + "_code";
    const std::string desc = field + "_desc";
    return {
        {"List of territories", "Liste des territoires"},
        LookupFolder::DataRoot,
        "SELECT " + code + ", " + desc + " FROM " + table + " WHERE " + code + " <> '' ORDER BY " + code,
        {},
        {
            {code, {"Territory code", "Code de territoire"}, kit::PickMatch::Prefix},
            {desc, {"Description", "Description"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace tamdesk::outside
