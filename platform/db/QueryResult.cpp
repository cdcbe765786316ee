#include "db/QueryResult.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/QueryText.h"
#include "db/SqlNames.h"

#include <atomic>

namespace tamdesk::db {

namespace {

FieldType typeNamed(const std::string& storage)
{
    if (storage == "integer")
        return FieldType::Integer;
    if (storage == "real")
        return FieldType::Float;
    if (storage == "blob")
        return FieldType::Bytes;
    return FieldType::String;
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
        db.connection().exec("DROP TABLE IF EXISTS temp." + quotedName(name));
}

QueryResult::QueryResult(Database& db, const std::string& sql, const std::map<std::string, Value>& params,
                         QueryTable& resultTable)
    : db_(db), info_(std::make_shared<TableInfo>())
{
    auto& connection = db.connection();
    requireSingleStatement(connection.handle(), sql);
    if (connection.inWriteTransaction())
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "A query is read outside any write transaction; open it before the transaction begins.");
    std::vector<bool> typed;
    {
        auto stmt = connection.prepare(sql);
        for (int c = 0; c < stmt.columnCount(); ++c) {
            const char* table = sqlite3_column_table_name(stmt.handle(), c);
            const char* origin = sqlite3_column_origin_name(stmt.handle(), c);
            FieldDef def{sqlite3_column_name(stmt.handle(), c), FieldType::String, 0, false};
            const bool fromField = table && origin && std::string(origin) != IdentityColumn
                                   && std::string(table) != "__catalogue" && db.catalogue().exists(table);
            if (fromField) {
                const auto info = db.catalogue().info(table);
                const auto& field = info->definition.fields[size_t(info->fieldIndex(origin))];
                def.type = field.type;
                def.size = field.size;
            }
            fields_.push_back(def);
            typed.push_back(fromField);
        }
    }
    info_->sqlName = resultTable.name;
    info_->schema = "temp";
    info_->definition.name = info_->sqlName;
    std::string columns;
    for (size_t c = 0; c < fields_.size(); ++c) {
        info_->definition.fields.push_back({"c" + std::to_string(c), fields_[c].type, fields_[c].size, false});
        columns += ", " + quotedName("c" + std::to_string(c));
    }
    const std::string table = "temp." + quotedName(info_->sqlName);
    if (resultTable.columns != int(fields_.size())) {
        resultTable.drop(db);
        connection.exec("CREATE TEMP TABLE " + quotedName(info_->sqlName) + " (" + quotedName(IdentityColumn)
                        + " INTEGER PRIMARY KEY" + columns + ")");
        resultTable.columns = int(fields_.size());
    }
    try {
        auto fill = connection.prepare("INSERT INTO " + table + " (" + columns.substr(2) + ") " + sql);
        for (const auto& [name, value] : params) {
            const int position = sqlite3_bind_parameter_index(fill.handle(), (":" + name).c_str());
            if (position == 0)
                throw EDBEngineError(ErrorCode::InvalidRequest, "The query has no parameter " + name + ".");
            fill.bind(position, value);
        }
        fill.run();
        for (size_t c = 0; c < fields_.size(); ++c) {
            if (typed[c])
                continue;
            const std::string column = quotedName("c" + std::to_string(c));
            auto probe = connection.prepare("SELECT typeof(" + column + ") FROM " + table + " WHERE " + column
                                            + " IS NOT NULL LIMIT 1");
            if (probe.step())
                fields_[c].type = info_->definition.fields[c].type = typeNamed(probe.columnText(0));
        }
    } catch (...) {
        connection.exec("DELETE FROM " + table);
        throw;
    }
}

QueryResult::~QueryResult()
{
    try {
        // The rows go; the table stays for the dataset's next open.
        db_.connection().exec("DELETE FROM temp." + quotedName(info_->sqlName));
    } catch (...) {
        // A closed connection took its TEMP tables with it.
    }
}

bool QueryResult::contains(std::int64_t id)
{
    auto stmt = db_.connection().prepare("SELECT 1 FROM temp." + quotedName(info_->sqlName) + " WHERE "
                                         + quotedName(IdentityColumn) + " = ?");
    stmt.bind(1, Value(id));
    return stmt.step();
}

} // namespace tamdesk::db
