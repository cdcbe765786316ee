/*
 * Thin wrappers over the engine's catalogue rules: the name without its extension, and a
 * comparison of two names after stripping it.
 */
#include "companydb/Names.h"

#include "core/Text.h"
#include "db/Catalogue.h"

namespace tamdesk::companydb {

std::string baseName(std::string_view tableName)
{
    return db::Catalogue::baseName(tableName);
}

bool sameName(std::string_view a, std::string_view b)
{
    return db::sameName(baseName(a), baseName(b));
}

} // namespace tamdesk::companydb
