#pragma once
// Table-name rules of the company database: names compare without regard to case, and a trailing
// ".db" (any case) is an extension, not part of the name.
#include <string>
#include <string_view>

namespace tamdesk::companydb {

// The name without a trailing ".db" extension (any case).
std::string baseName(std::string_view tableName);

// Whether two table or field names are the same, ignoring case and a ".db" extension.
bool sameName(std::string_view a, std::string_view b);

} // namespace tamdesk::companydb
