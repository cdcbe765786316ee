#include "db/CatalogueJson.h"

#include "core/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <mutex>
#include <unordered_map>

namespace tamdesk::db {

namespace {

constexpr std::array<const char*, 12> TypeNames = {"String", "Integer", "Smallint", "Float",
                                                    "Money", "Date", "Time", "Logical",
                                                    "Memo", "FormattedMemo", "Bytes", "AutoInc"};

QJsonArray names(const std::vector<std::string>& list)
{
    QJsonArray array;
    for (const auto& name : list)
        array.append(QString::fromStdString(name));
    return array;
}

std::vector<std::string> names(const QJsonValue& value)
{
    std::vector<std::string> list;
    for (const auto& item : value.toArray())
        list.push_back(item.toString().toStdString());
    return list;
}

FieldType typeNamed(const QString& name)
{
    for (size_t i = 0; i < TypeNames.size(); ++i)
        if (name == QLatin1String(TypeNames[i]))
            return static_cast<FieldType>(i);
    throw EDBEngineError(ErrorCode::StorageFailure, "Unknown field type in the catalogue: " + name.toStdString());
}

TableDef parsedTableDef(const std::string& json)
{
    const auto table = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    TableDef def;
    def.name = table["name"].toString().toStdString();
    for (const auto& item : table["fields"].toArray()) {
        const auto f = item.toObject();
        def.fields.push_back({f["name"].toString().toStdString(), typeNamed(f["type"].toString()),
                              f["size"].toInt(), f["required"].toBool()});
    }
    def.primaryKey = names(table["primaryKey"]);
    for (const auto& item : table["indexes"].toArray()) {
        const auto i = item.toObject();
        def.indexes.push_back({i["name"].toString().toStdString(), names(i["fields"]),
                               i["caseInsensitive"].toBool(), i["descending"].toBool(), i["unique"].toBool()});
    }
    def.isPrivate = table["private"].toBool();
    return def;
}

} // namespace

std::string toJson(const TableDef& def)
{
    QJsonArray fields;
    for (const auto& f : def.fields)
        fields.append(QJsonObject{{"name", QString::fromStdString(f.name)},
                                  {"type", TypeNames[static_cast<size_t>(f.type)]},
                                  {"size", f.size},
                                  {"required", f.required}});
    QJsonArray indexes;
    for (const auto& index : def.indexes)
        indexes.append(QJsonObject{{"name", QString::fromStdString(index.name)},
                                   {"fields", names(index.fields)},
                                   {"caseInsensitive", index.caseInsensitive},
                                   {"descending", index.descending},
                                   {"unique", index.unique}});
    const QJsonObject table{{"name", QString::fromStdString(def.name)},
                            {"fields", fields},
                            {"primaryKey", names(def.primaryKey)},
                            {"indexes", indexes},
                            {"private", def.isPrivate}};
    return QJsonDocument(table).toJson(QJsonDocument::Compact).toStdString();
}

// Each connection reads a table's definition at its first use of it, and the same few texts come
// back from connection to connection: each text is parsed once in the process. An entry is kept by
// the whole text, so it serves that text alone and never goes stale: a table made again with other
// fields has another text, parsed anew. The lot is dropped once it holds a few hundred.
TableDef tableDefFromJson(const std::string& json)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, TableDef> parsed;
    {
        const std::lock_guard guard(mutex);
        if (const auto found = parsed.find(json); found != parsed.end())
            return found->second;
    }
    TableDef def = parsedTableDef(json);
    const std::lock_guard guard(mutex);
    if (parsed.size() >= 500)
        parsed.clear();
    parsed.emplace(json, def);
    return def;
}

} // namespace tamdesk::db
