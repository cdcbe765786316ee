#pragma once
// Reads the catalogue's text files (data/schema/*.tables) into table definitions. The format is
// described at the top of dataroot.tables; every mistake is reported with its file and line.
#include "db/TableDef.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::companydb {

class SchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Finds a table defined earlier (in other files), for "like"; null when there is none.
using TableLookup = std::function<const db::TableDef*(std::string_view name)>;

// Parses one file's text. `source` names the file in error messages. Throws SchemaError.
std::vector<db::TableDef> parseTables(std::string_view text, std::string_view source,
                                      const TableLookup& earlier = {});

} // namespace tamdesk::companydb
