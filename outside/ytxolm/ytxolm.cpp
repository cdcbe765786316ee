#include "outside/ytxolm/ytxolm.h"

#include "outside/common/Lookup.h"

#include "kit/core/ProductKey.h"

#include "db/Dataset.h"

namespace {

using namespace tamdesk;

// The callers split the result after its third character: a shorter line code is padded.
db::Value productKey(const db::Dataset& products)
{
    return db::Value(kitcore::productKey(products.field("Ivprod_line_code").asText(),
                                         products.field("Ivprod_item_code").asText()));
}

outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of products", "Liste des produits"},
        outside::LookupFolder::Company,
        "SELECT Ivprod_line_code, Ivprod_item_code, Ivprod_desc_1 FROM ivprod"
        " WHERE Ivprod_line_code <> '' OR Ivprod_item_code <> ''"
        // Blanks first, said outright: the server's default puts them last.
        " ORDER BY Ivprod_line_code NULLS FIRST, Ivprod_item_code NULLS FIRST",
        {},
        {
            {"Ivprod_line_code", {"Line", "Ligne"}, kit::PickMatch::Prefix},
            {"Ivprod_item_code", {"Item", "Article"}, kit::PickMatch::Prefix},
            {"Ivprod_desc_1", {"Description", "Description"}, kit::PickMatch::Contains},
        },
        productKey,
    };
}

} // namespace

extern "C" void GetLineCd(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    if (result)
        *result = chosen;
}
