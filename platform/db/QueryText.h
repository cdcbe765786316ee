#pragma once
// Query text of a query dataset (internal): exactly one SQL statement.
#include <sqlite3.h>

#include <string>

namespace tamdesk::db {

// The text of the one statement `sql` holds, without the semicolon that closes it and what follows
// (blanks, comments). Raises InvalidRequest when a second statement follows the first: SQLite would
// otherwise run the first and silently drop the rest.
std::string singleStatement(sqlite3* db, const std::string& sql);

} // namespace tamdesk::db
