#pragma once
// The JSON form of a table definition kept in the "__catalogue" table (internal).
#include "db/TableDef.h"

#include <string>

namespace tamdesk::db {

std::string toJson(const TableDef& def);
TableDef tableDefFromJson(const std::string& json);

} // namespace tamdesk::db
