#pragma once
// PgSqlText (internal): the engine's SQL as the server takes it. Parameters are written "?" (by
// position) or ":name" in the engine and in modules; the server numbers them "$1", "$2", ... A
// parameter is only recognised outside quoted text and comments; "::" stays the server's cast.
#include <map>
#include <string>
#include <string_view>

namespace tamdesk::db {

struct PgSqlText {
    std::string text;
    std::map<std::string, int> named; // ":name" -> its number (one number per name)
    int parameters = 0;
    int statements = 0; // statements in the text (a closing ";" and blanks after it make none)
};

PgSqlText toServerSql(std::string_view sql);

} // namespace tamdesk::db
