#include "db/QueryResult.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/SqlDialect.h"
#include "db/SqlNames.h"

#include <atomic>

namespace tamdesk::db {

namespace {

// The field type of a result column the query computes, by the type its values are stored with:
// SQLite's typeof() of the first value, the server's column type.
FieldType typeNamed(const std::string& storage)
{
    if (storage == "integer" || storage == "BIGINT")
        return FieldType::Integer;
    if (storage == "real" || storage == "DOUBLE PRECISION")
        return FieldType::Float;
    if (storage == "blob" || storage == "BYTEA")
        return FieldType::Bytes;
    if (storage == "BOOLEAN")
        return FieldType::Logical;
    return FieldType::String;
}

// A result column as a field: one read straight from a table keeps that field's type and size (and
// `typed` says so); another is text until its values tell.
FieldDef resultField(Database& db, const PreparedStatement& prepared, int column, bool& typed)
{
    const auto origin = prepared.columnOrigin(column);
    FieldDef def{prepared.columnName(column), FieldType::String, 0, false};
    typed = origin && !origin->second.starts_with("__") && origin->first != "__catalogue"
            && db.catalogue().exists(origin->first);
    if (typed) {
        const auto info = db.catalogue().info(origin->first);
        const auto& field = info->definition.fields[size_t(info->fieldIndex(origin->second))];
        def.type = field.type;
        def.size = field.size;
    }
    return def;
}

void requireOutsideWrites(Connection& connection)
{
    if (connection.inWriteTransaction())
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "A query is read outside any write transaction; open it before the transaction begins.");
}

// Binds the named parameters (":name") of a query.
void bindParameters(Statement& statement, const std::map<std::string, Value>& params)
{
    for (const auto& [name, value] : params) {
        const int position = statement.prepared().parameterIndex(name);
        if (position == 0)
            throw EDBEngineError(ErrorCode::InvalidRequest, "The query has no parameter " + name + ".");
        statement.bind(position, value);
    }
}

// The result's columns as a table (c0, c1, ...), as the dataset reads its fields.
std::shared_ptr<const TableInfo> resultInfo(const std::string& name, const std::vector<FieldDef>& fields,
                                            const std::string& schema, const std::string& qualified, bool onServer)
{
    TableDef definition;
    definition.name = name;
    for (size_t c = 0; c < fields.size(); ++c)
        definition.fields.push_back({"c" + std::to_string(c), fields[c].type, fields[c].size, false});
    return std::make_shared<const TableInfo>(TableInfo{std::move(definition), 0, name, schema, qualified, onServer});
}

} // namespace

QueryTable::QueryTable()
{
    static std::atomic<int> counter{0};
    name = "__query" + std::to_string(++counter);
}

void QueryTable::drop(Database& db)
{
    if (columns < 0)
        return;
    columns = -1;
    if (db.isOpen())
        db.connection().exec("DROP TABLE IF EXISTS " + db.connection().qualified("temp", name));
}

QueryResult::QueryResult(Database& db, const std::string& sql, const std::map<std::string, Value>& params,
                         QueryTable& resultTable)
    : db_(db)
{
    auto& connection = db.connection();
    connection.requireSingleStatement(sql);
    requireOutsideWrites(connection);
    std::vector<bool> typed;
    std::vector<std::string> storedAs; // the column types of the result table (none on SQLite)
    {
        auto stmt = connection.prepare(sql);
        const auto& prepared = stmt.prepared();
        for (int c = 0; c < stmt.columnCount(); ++c) {
            bool fromField = false;
            fields_.push_back(resultField(db, prepared, c, fromField));
            typed.push_back(fromField);
            storedAs.push_back(prepared.columnSqlType(c));
        }
    }
    const std::string table = connection.qualified("temp", resultTable.name);
    std::string columns, declared;
    for (size_t c = 0; c < fields_.size(); ++c) {
        const std::string column = quotedName("c" + std::to_string(c));
        columns += ", " + column;
        declared += ", " + column + (storedAs[c].empty() ? "" : " " + storedAs[c]);
    }
    if (resultTable.columns != int(fields_.size())) {
        resultTable.drop(db);
        connection.noteSessionTable();
        connection.exec("CREATE TEMP TABLE " + quotedName(resultTable.name) + " ("
                        + (connection.onServer() ? identityColumnDefinition(true)
                                                 : quotedName(IdentityColumn) + " INTEGER PRIMARY KEY")
                        + declared + ")");
        resultTable.columns = int(fields_.size());
    }
    try {
        auto fill = connection.prepare("INSERT INTO " + table + " (" + columns.substr(2) + ") " + sql);
        bindParameters(fill, params);
        fill.run();
        for (size_t c = 0; c < fields_.size(); ++c) {
            if (typed[c])
                continue;
            const std::string column = quotedName("c" + std::to_string(c));
            FieldType type = fields_[c].type;
            if (storedAs[c] == "NUMERIC") {
                // Sums of integers are exact numbers on the server: integers while every value is one.
                auto probe = connection.prepare("SELECT 1 FROM " + table + " WHERE " + column + " <> trunc(" + column
                                                + ") LIMIT 1");
                type = probe.step() ? FieldType::Float : FieldType::Integer;
            } else if (!storedAs[c].empty()) {
                type = typeNamed(storedAs[c]);
            } else {
                auto probe = connection.prepare("SELECT typeof(" + column + ") FROM " + table + " WHERE " + column
                                                + " IS NOT NULL LIMIT 1");
                if (probe.step())
                    type = typeNamed(probe.columnText(0));
            }
            fields_[c].type = type;
        }
    } catch (...) {
        connection.exec("DELETE FROM " + table);
        throw;
    }
    info_ = resultInfo(resultTable.name, fields_, "temp", table, connection.onServer());
}

QueryResult::~QueryResult()
{
    try {
        // The rows go; the table stays for the dataset's next open.
        db_.connection().exec("DELETE FROM " + info_->qualified);
    } catch (...) {
        // A closed connection took its TEMP tables with it.
    }
}

bool QueryResult::contains(std::int64_t id)
{
    auto stmt = db_.connection().prepare("SELECT 1 FROM " + info_->qualified + " WHERE " + quotedName(IdentityColumn)
                                         + " = ?");
    stmt.bind(1, Value(id));
    return stmt.step();
}

ForwardQuery::ForwardQuery(Database& db, const std::string& sql, const std::map<std::string, Value>& params)
{
    auto& connection = db.connection();
    connection.requireSingleStatement(sql);
    requireOutsideWrites(connection);
    read_ = connection.openForwardRead(sql);
    statement_.emplace(read_->statement);
    bindParameters(*statement_, params);
    pending_ = statement_->step();
    const auto& prepared = statement_->prepared();
    for (int c = 0; c < statement_->columnCount(); ++c) {
        bool typed = false;
        FieldDef def = resultField(db, prepared, c, typed);
        if (!typed && pending_)
            def.type = typeNamed(prepared.columnStorage(c));
        fields_.push_back(def);
    }
    info_ = resultInfo("query", fields_, "", "", connection.onServer());
    if (!pending_)
        finish();
}

ForwardQuery::~ForwardQuery() = default;

bool ForwardQuery::next(Row& row)
{
    if (read_ && read_->cut)
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "The query was read forward only and a write on its connection ended it; read it to "
                             "its end before writing.");
    if (!pending_)
        return false;
    row.id = ++rowsRead_;
    row.values.resize(fields_.size());
    for (size_t c = 0; c < fields_.size(); ++c)
        row.values[c] = statement_->column(int(c), fields_[c].type);
    pending_ = statement_->step();
    if (!pending_)
        finish();
    return true;
}

// The last row was read: the statement is reset at once, ending its read snapshot.
void ForwardQuery::finish()
{
    statement_.reset();
    read_.reset();
}

} // namespace tamdesk::db
