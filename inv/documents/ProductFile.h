#pragma once
// Products read by their key, the line code padded to its three characters as it is stored.
#include "ClientRules.h"

#include <optional>
#include <string_view>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

// The product of that line and item code, or none.
std::optional<Product> findProduct(db::Database& company, std::string_view lineCode, std::string_view itemCode);

} // namespace tamdesk::inv
