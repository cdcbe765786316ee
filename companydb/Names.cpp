#include "companydb/Names.h"

#include "db/Catalogue.h"

#include <algorithm>
#include <cctype>

namespace tamdesk::companydb {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

std::string baseName(std::string_view tableName)
{
    return db::Catalogue::baseName(tableName);
}

bool sameName(std::string_view a, std::string_view b)
{
    return equalIgnoringCase(baseName(a), baseName(b));
}

} // namespace tamdesk::companydb
