#include "db/CatalogueJson.h"

#include "core/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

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

TableDef tableDefFromJson(const std::string& json)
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

} // namespace tamdesk::db
