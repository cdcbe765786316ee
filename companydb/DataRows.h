#pragma once
// Writing the rows of a data file into a table, and copying rows between tables by field name.
#include "companydb/DataFile.h"

#include <string_view>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::companydb {

// Inserts every row of `file` into `table` of `db`; each column goes to the field of its name.
// DataFileError for a column that is not a field or a value that does not fit it.
void insertRows(db::Database& db, std::string_view table, const DataFile& file);

// Appends every row of `source` in `from` to `target` in `to`, in the source's key order, each
// value to the target's field of the same name (fields the target lacks are left out). AutoInc
// values are kept, so rows that refer to each other by them still do.
void copyRows(db::Database& from, std::string_view source, db::Database& to, std::string_view target);

} // namespace tamdesk::companydb
