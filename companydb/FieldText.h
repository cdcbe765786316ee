#pragma once
// The typed value of a field written as text in a data file: integers and floats in decimal, Money
// as an exact decimal, Date as "YYYY-MM-DD", Time as "HH:MM[:SS]", Logical as "true" or "false".
// An empty text is an empty (null) value. A text that does not fit the field is refused, never cut.
#include "db/TableDef.h"
#include "db/Value.h"

#include <string_view>

namespace tamdesk::companydb {

// Throws DataFileError naming the field when the text is not a value of the field's type or does
// not fit its size or range.
db::Value valueFromText(const db::FieldDef& field, std::string_view text);

} // namespace tamdesk::companydb
