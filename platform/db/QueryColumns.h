#pragma once
// QueryColumns (internal): a query's result columns as a dataset's fields, alike for a result copied
// into a table (QueryResult) and one read straight from its statement (ForwardQuery). A column read
// straight from a table keeps that field's type and size; a column the query computes takes the type
// its values in every row are stored with (a blank first row, an integer before a real change
// nothing).
#include "db/Catalogue.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Value.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::db {

class Database;

// The kinds of value a computed column holds in the rows seen, as SQLite stores each value.
class StoredKinds {
public:
    // From the kinds as SQLite's typeof() names them ("integer,null,real").
    static StoredKinds named(std::string_view kinds);
    void add(Value::Kind kind);
    // The column's type: text when one value is text, or when none is anything but blank; bytes when
    // the others are blank; else a real number when one is, an integer when all are.
    FieldType type() const;
    // No later value can change the type: one is text, or bytes stand beside a number.
    bool settled() const;

private:
    bool integer_ = false, real_ = false, text_ = false, bytes_ = false;
};

// A result column as a field: one read straight from a table keeps that field's type and size, the
// identity of a table's rows is an integer (and `typed` says so); another is text until its values
// tell.
FieldDef resultField(Database& db, const PreparedStatement& prepared, int column, bool& typed);

// Binds the named parameters (":name") of a query; InvalidRequest for one the query lacks.
void bindParameters(Statement& statement, const std::map<std::string, Value>& params);

// Types the result columns the query computes (those not `typed`) by their values in every row of
// `rows`, a table whose columns are c0, c1, ..., or the query that `with` names so, with one
// statement: a result copied into a table and one read straight from its query get the same types.
// A server gives a column one type (`storedAs`), which is the field's, but for an exact number (a
// sum of integers): an integer unless one of its values has a fraction.
void typeComputedColumns(Connection& connection, const std::string& with, const std::string& rows,
                         const std::map<std::string, Value>& params, const std::vector<bool>& typed,
                         const std::vector<std::string>& storedAs, std::vector<FieldDef>& fields);

// The result's columns as a table (c0, c1, ...), as the dataset reads its fields.
std::shared_ptr<const TableInfo> resultInfo(const std::string& name, const std::vector<FieldDef>& fields,
                                            const std::string& schema, const std::string& qualified, const SqlDialect& dialect);

} // namespace tamdesk::db
