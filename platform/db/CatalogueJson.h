#pragma once
// The JSON form of a table definition kept in the "__catalogue" table (internal).
#include "db/TableDef.h"

#include <string>

namespace tamdesk::db {

std::string toJson(const TableDef& def);
// Parsed once per text in the process, and copied from then on (each text is its own entry).
TableDef tableDefFromJson(const std::string& json);

} // namespace tamdesk::db
