/*
 * Registers a lookup with the data engine that answers each table name from the installed
 * catalogue, null when the name is unknown.
 */
#include "companydb/InstalledIndexes.h"

#include "companydb/Schema.h"

#include "db/CatalogueIndexes.h"

namespace tamdesk::companydb {

void useInstalledIndexes()
{
    db::setIndexCatalogue([](std::string_view table) { return Schema::installed().find(table); });
}

} // namespace tamdesk::companydb
