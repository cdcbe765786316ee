#pragma once
// Per-session work tables: created private to the module instance (the owner of the Database),
// under the base name followed by the session number, replacing the instance's earlier table of
// that name. Private tables never meet another instance's, even one with the same session number.
#include <string>
#include <string_view>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::companydb {

// Named `base` + session, from the definitions of the table `design` in `source` (a template in the
// data root, or a table of the company folder): "car_temp" from "car_temp1.DB", "fadettmp" from
// "fadettmp01". Returns the work table's name.
std::string createWorkTable(db::Database& into, std::string_view base, int session, db::Database& source,
                            std::string_view design);

// From the catalogue's own definition of a work table defined without a template (jgldtmp,
// apchqdtmp). Returns the work table's name.
std::string createWorkTable(db::Database& into, std::string_view workTable, int session);

} // namespace tamdesk::companydb
