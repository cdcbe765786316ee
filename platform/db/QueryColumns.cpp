/*
 * Turns a query's result columns into dataset fields. resultField types a column read straight
 * from a known table by its catalogue entry. The remaining columns are typed once the rows exist:
 * typeComputedColumns asks, in one aggregate query, what kinds of value each such column holds,
 * and StoredKinds picks the type from that. bindParameters and resultInfo serve both the copy into
 * a table and a query read straight from its statement.
 */
#include "db/QueryColumns.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/SqlNames.h"

namespace tamdesk::db {

namespace {

// The field type of a result column the query computes, by the server's type of the column.
FieldType typeNamed(const std::string& storage)
{
    // This takes the names that columnSqlType gives. NUMERIC never reaches here, and a text type
    // with its collation falls through to String.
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

} // namespace

StoredKinds StoredKinds::named(std::string_view kinds)
{
    // This is a plain substring search over typeof() names, so "integer,null,real" sets integer_
    // and real_. "null" sets nothing, and an empty string leaves a column of blanks as text.
    const auto has = [&](std::string_view kind) { return kinds.find(kind) != std::string_view::npos; };
    StoredKinds named;
    named.integer_ = has("integer");
    named.real_ = has("real");
    named.text_ = has("text");
    named.bytes_ = has("blob");
    return named;
}

void StoredKinds::add(Value::Kind kind)
{
    integer_ = integer_ || kind == Value::Kind::Integer;
    real_ = real_ || kind == Value::Kind::Float;
    text_ = text_ || kind == Value::Kind::Text;
    bytes_ = bytes_ || kind == Value::Kind::Bytes;
}

FieldType StoredKinds::type() const
{
    const bool numbers = integer_ || real_;
    // Traced: integer and real give Float, bytes alone give Bytes, bytes beside an integer give
    // String, and nothing but blanks gives String.
    if (text_ || (bytes_ && numbers) || (!bytes_ && !numbers))
        return FieldType::String;
    if (bytes_)
        return FieldType::Bytes;
    return real_ ? FieldType::Float : FieldType::Integer;
}

bool StoredKinds::settled() const
{
    return text_ || (bytes_ && (integer_ || real_));
}

FieldDef resultField(Database& db, const PreparedStatement& prepared, int column, bool& typed)
{
    const auto origin = prepared.columnOrigin(column);
    FieldDef def{prepared.columnName(column), FieldType::String, 0, false};
    // The catalogue table itself, and any table the catalogue does not know, are treated as
    // computed.
    const bool ofTable = origin && origin->first != "__catalogue" && db.catalogue().exists(origin->first);
    if (ofTable && origin->second == IdentityColumn) {
        typed = true;
        def.type = FieldType::Integer;
        return def;
    }
    // Other columns whose names start with "__" are likewise typed by their values.
    typed = ofTable && !origin->second.starts_with("__");
    if (typed) {
        const auto info = db.catalogue().info(origin->first);
        const auto& field = info->definition.fields[size_t(info->fieldIndex(origin->second))];
        def.type = field.type;
        def.size = field.size;
    }
    return def;
}

void bindParameters(Statement& statement, const std::map<std::string, Value>& params)
{
    for (const auto& [name, value] : params) {
        const int position = statement.prepared().parameterIndex(name);
        if (position == 0)
            throw EDBEngineError(ErrorCode::InvalidRequest, "The query has no parameter " + name + ".");
        statement.bind(position, value);
    }
}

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
            // On SQLite there is no stored type, so the probe lists the distinct typeof() names of
            // the column's values, for example "integer,real".
            kinds += ", group_concat(DISTINCT typeof(" + column + "))";
        } else if (storedAs[c] == "NUMERIC") {
            // A server NUMERIC column is real if any value has a fraction. If every value is
            // blank, bool_or yields NULL and the column comes out as integer.
            kinds += ", CASE WHEN bool_or(" + column + " <> trunc(" + column + ")) THEN 'real' ELSE 'integer' END";
        } else {
            fields[c].type = typeNamed(storedAs[c]);
            continue;
        }
        probed.push_back(c);
    }
    if (probed.empty())
        return;
    // The leading ", " of kinds is cut off here. Probe column i answers for field probed[i], and a
    // single step reads the one aggregate row.
    auto probe = connection.prepare(with + "SELECT " + kinds.substr(2) + " FROM " + rows);
    bindParameters(probe, params);
    probe.step();
    for (size_t i = 0; i < probed.size(); ++i)
        fields[probed[i]].type =
            StoredKinds::named(probe.columnIsNull(int(i)) ? "" : probe.columnText(int(i))).type();
}

std::shared_ptr<const TableInfo> resultInfo(const std::string& name, const std::vector<FieldDef>& fields,
                                            const std::string& schema, const std::string& qualified, const SqlDialect& dialect)
{
    TableDef definition;
    definition.name = name;
    for (size_t c = 0; c < fields.size(); ++c)
        definition.fields.push_back({"c" + std::to_string(c), fields[c].type, fields[c].size, false});
    // The TableInfo keeps the dialect's address, so the dialect must outlive it.
    return std::make_shared<const TableInfo>(TableInfo{std::move(definition), 0, name, schema, qualified, &dialect});
}

} // namespace tamdesk::db
