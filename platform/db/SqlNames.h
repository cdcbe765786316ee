#pragma once
// Names spliced into SQL (internal): only table, field and index names checked against the
// catalogue's rules ever are, always quoted.
#include "core/Text.h"

#include <string>
#include <string_view>

namespace tamdesk::db {

// The hidden identity column of every table; no field name may begin with "__".
inline constexpr const char* IdentityColumn = "__id";

std::string quotedName(std::string_view name);
std::string asciiLower(std::string_view text);

} // namespace tamdesk::db
