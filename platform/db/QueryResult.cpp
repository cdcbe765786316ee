#include "db/QueryResult.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/SqlDialect.h"
#include "db/SqlNames.h"

#include <atomic>

namespace tamdesk::db {

namespace {

// The field type of a result column the query computes, by the server's type of the column.
FieldType typeNamed(const std::string& storage)
{
    if (storage == "BIGINT")
        return FieldType::Integer;
    if (storage == "DOUBLE PRECISION")
        return FieldType::Float;
    if (storage == "BYTEA")
        return FieldType::Bytes;
    if (storage == "BOOLEAN")
        return FieldType::Logical;
    return FieldType::String;
}

// The field type of a result column the query computes, by what its values are in every row, as
// SQLite's typeof() names them ("integer,null,real"): text when one is text, or when none is
// anything but blank; bytes when the others are blank; else a real number when one is, an integer
// when all are.
FieldType typeHolding(std::string_view kinds)
{
    const auto has = [&](std::string_view kind) { return kinds.find(kind) != std::string_view::npos; };
    const bool numbers = has("integer") || has("real"), bytes = has("blob");
    if (has("text") || (bytes && numbers) || (!bytes && !numbers))
        return FieldType::String;
    if (bytes)
        return FieldType::Bytes;
    return has("real") ? FieldType::Float : FieldType::Integer;
}

// A result column as a field: one read straight from a table keeps that field's type and size, the
// identity of a table's rows is an integer (and `typed` says so); another is text until its values
// tell.
FieldDef resultField(Database& db, const PreparedStatement& prepared, int column, bool& typed)
{
    const auto origin = prepared.columnOrigin(column);
    FieldDef def{prepared.columnName(column), FieldType::String, 0, false};
    const bool ofTable = origin && origin->first != "__catalogue" && db.catalogue().exists(origin->first);
    if (ofTable && origin->second == IdentityColumn) {
        typed = true;
        def.type = FieldType::Integer;
        return def;
    }
    typed = ofTable && !origin->second.starts_with("__");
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

// A query read forward only, straight from its statement, may also be read inside a write
// transaction that has written nothing yet (a writer checking what it will write): it sees just
// what the transaction will write over, and the transaction's first write ends it.
void requireNothingWritten(Connection& connection)
{
    if (connection.inWriteTransaction() && connection.wroteTables())
        throw EDBEngineError(ErrorCode::InvalidRequest, "A query is read before its transaction writes; open it "
                                                        "before the first write.");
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

// Types the result columns the query computes (those not `typed`) by their values in every row of
// `rows`, a table whose columns are c0, c1, ..., or the query that `with` names so, with one
// statement: a result copied into a table and one read straight from its query get the same types.
// A server gives a column one type (`storedAs`), which is the field's, but for an exact number (a
// sum of integers): an integer unless one of its values has a fraction.
void typeComputedColumns(Connection& connection, const std::string& with, const std::string& rows,
                         const std::map<std::string, Value>& params, const std::vector<bool>& typed,
                         const std::vector<std::string>& storedAs, std::vector<FieldDef>& fields)
{
    std::string kinds;
    std::vector<size_t> probed;
    for (size_t c = 0; c < fields.size(); ++c) {
        if (typed[c])
            continue;
        const std::string column = quotedName("c" + std::to_string(c));
        if (storedAs[c].empty()) {
            kinds += ", group_concat(DISTINCT typeof(" + column + "))";
        } else if (storedAs[c] == "NUMERIC") {
            kinds += ", CASE WHEN bool_or(" + column + " <> trunc(" + column + ")) THEN 'real' ELSE 'integer' END";
        } else {
            fields[c].type = typeNamed(storedAs[c]);
            continue;
        }
        probed.push_back(c);
    }
    if (probed.empty())
        return;
    auto probe = connection.prepare(with + "SELECT " + kinds.substr(2) + " FROM " + rows);
    bindParameters(probe, params);
    probe.step();
    for (size_t i = 0; i < probed.size(); ++i)
        fields[probed[i]].type = typeHolding(probe.columnIsNull(int(i)) ? "" : probe.columnText(int(i)));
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
    if (db.isOpen() && session == db.connection().session())
        db.connection().exec("DROP TABLE IF EXISTS " + db.connection().sessionTable(name));
}

QueryResult::QueryResult(Database& db, const std::string& sql, const std::map<std::string, Value>& params,
                         QueryTable& resultTable)
    : db_(db), sql_(sql), params_(params), table_(resultTable)
{
    read();
}

bool QueryResult::readAgainIfSessionGone()
{
    if (session_ == db_.connection().session())
        return false;
    read();
    return true;
}

void QueryResult::read()
{
    Database& db = db_;
    const auto& params = params_;
    auto& resultTable = table_;
    auto& connection = db.connection();
    const std::string query = connection.singleStatement(sql_);
    requireOutsideWrites(connection);
    fields_.clear();
    std::vector<bool> typed;
    std::vector<std::string> storedAs; // the column types of the result table (none on SQLite)
    {
        auto stmt = connection.prepare(query);
        const auto& prepared = stmt.prepared();
        for (int c = 0; c < stmt.columnCount(); ++c) {
            bool fromField = false;
            fields_.push_back(resultField(db, prepared, c, fromField));
            typed.push_back(fromField);
            storedAs.push_back(prepared.columnSqlType(c));
        }
    }
    const std::string table = connection.sessionTable(resultTable.name);
    std::string columns, declared;
    for (size_t c = 0; c < fields_.size(); ++c) {
        const std::string column = quotedName("c" + std::to_string(c));
        columns += ", " + column;
        declared += ", " + column + (storedAs[c].empty() ? "" : " " + storedAs[c]);
    }
    if (resultTable.columns != int(fields_.size()) || resultTable.session != connection.session()) {
        resultTable.drop(db);
        connection.exec("CREATE TEMP TABLE " + quotedName(resultTable.name) + " ("
                        + (connection.onServer() ? identityColumnDefinition(true)
                                                 : quotedName(IdentityColumn) + " INTEGER PRIMARY KEY")
                        + declared + ")");
        resultTable.columns = int(fields_.size());
        resultTable.session = connection.session();
    }
    try {
        auto fill = connection.prepare("INSERT INTO " + table + " (" + columns.substr(2) + ") " + query);
        bindParameters(fill, params);
        fill.run();
        typeComputedColumns(connection, "", table, {}, typed, storedAs, fields_);
    } catch (...) {
        connection.exec("DELETE FROM " + table);
        throw;
    }
    info_ = resultInfo(resultTable.name, fields_, "temp", table, connection.onServer());
    session_ = connection.session();
}

QueryResult::~QueryResult()
{
    try {
        // The rows go; the table stays for the dataset's next open (unless it went with its session).
        if (db_.isOpen() && session_ == db_.connection().session())
            db_.connection().exec("DELETE FROM " + info_->qualified);
    } catch (...) {
        // A closed connection took its TEMP tables with it.
    }
}

bool QueryResult::contains(std::int64_t id)
{
    readAgainIfSessionGone();
    auto stmt = db_.connection().prepare("SELECT 1 FROM " + info_->qualified + " WHERE " + quotedName(IdentityColumn)
                                         + " = ?");
    stmt.bind(1, Value(id));
    return stmt.step();
}

ForwardQuery::ForwardQuery(Database& db, const std::string& sql, const std::map<std::string, Value>& params)
{
    auto& connection = db.connection();
    const std::string query = connection.singleStatement(sql);
    requireNothingWritten(connection);
    read_ = connection.openForwardRead(query);
    statement_.emplace(read_->statement);
    bindParameters(*statement_, params);
    pending_ = statement_->step();
    const auto& prepared = statement_->prepared();
    std::vector<bool> typed;
    std::vector<std::string> storedAs;
    std::string columns;
    for (int c = 0; c < statement_->columnCount(); ++c) {
        bool fromField = false;
        fields_.push_back(resultField(db, prepared, c, fromField));
        typed.push_back(fromField);
        storedAs.push_back(prepared.columnSqlType(c));
        columns += ", " + quotedName("c" + std::to_string(c));
    }
    // Read again in the snapshot the statement holds since its first step: the same rows. A line
    // comment that ends the query ends before the closing parenthesis.
    if (pending_)
        typeComputedColumns(connection, "WITH __rows (" + columns.substr(2) + ") AS (" + query + "\n) ", "__rows",
                            params, typed, storedAs, fields_);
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
