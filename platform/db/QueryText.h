#pragma once
// Query text of a query dataset (internal): exactly one SQL statement.
#include <sqlite3.h>

#include <string>

namespace tamdesk::db {

// Raises InvalidRequest when `sql` holds a second statement after the first (blanks, comments and a
// closing semicolon may follow it). SQLite would otherwise run the first and silently drop the rest.
void requireSingleStatement(sqlite3* db, const std::string& sql);

} // namespace tamdesk::db
