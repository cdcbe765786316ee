#pragma once
// SqlDialect (internal): what the engine's SQL spells differently on SQLite and on a PostgreSQL
// server. On the server, text sorts in binary order (COLLATE "C", as SQLite's default) and each
// String field has a hidden column "__fold_<field>" with the engine's case folding of its value,
// the key of the case-insensitive indexes (SQLite uses the tamdesk_nocase collation instead).
// Blanks (null) sort first in ascending order and last in descending order on both.
#include "db/TableDef.h"
#include "db/Value.h"

#include <string>
#include <string_view>

namespace tamdesk::db {

bool isTextType(FieldType type);

// The SQL type of a field's column.
std::string columnType(FieldType type, bool server);
// The hidden identity column's definition.
std::string identityColumnDefinition(bool server);

// A name as the server holds it: names of at most 63 bytes as they are, a longer one cut to 54
// bytes and followed by "_" and eight hex digits of its hash (the server would cut it silently,
// and two long names could become one).
std::string serverName(std::string_view name);

// Whether a field has a hidden folded column on the server.
bool hasFoldColumn(const FieldDef& field);
// A field's column, quoted. Unquoted names in SQL ignore case on SQLite; the server reads them in
// lower case, so its columns are named in lower case and modules' SQL runs on both unchanged.
std::string fieldColumn(std::string_view field, bool server);
std::string foldColumn(std::string_view field); // quoted
// The folded form of a String value (null stays null).
Value foldedValue(const Value& stored);

// One key column of an index or a keyset order: the field itself or, case-insensitively on the
// server, its folded column; on SQLite with the case-insensitive collation.
std::string keyColumn(const FieldDef& field, bool caseInsensitive, bool server);
// The direction of a key column in an ORDER BY or an index, blanks first in ascending order.
std::string keyDirection(bool descending, bool server);

} // namespace tamdesk::db
