#include "db/CatalogueJson.h"

#include "core/Error.h"
#include "db/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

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

FieldType typeNamed(std::string_view name)
{
    for (size_t i = 0; i < TypeNames.size(); ++i)
        if (name == TypeNames[i])
            return static_cast<FieldType>(i);
    throw EDBEngineError(ErrorCode::StorageFailure, "Unknown field type in the catalogue: " + std::string(name));
}

FieldDef fieldRead(JsonReader& json)
{
    FieldDef f;
    json.members([&](std::string_view key) {
        if (key == "name")
            f.name = json.string();
        else if (key == "type")
            f.type = typeNamed(json.string());
        else if (key == "size")
            f.size = json.integer();
        else if (key == "required")
            f.required = json.boolean();
        else
            json.skipValue();
    });
    return f;
}

std::vector<std::string> namesRead(JsonReader& json)
{
    std::vector<std::string> list;
    json.elements([&] { list.push_back(json.string()); });
    return list;
}

IndexDef indexRead(JsonReader& json)
{
    IndexDef i;
    json.members([&](std::string_view key) {
        if (key == "name")
            i.name = json.string();
        else if (key == "fields")
            i.fields = namesRead(json);
        else if (key == "caseInsensitive")
            i.caseInsensitive = json.boolean();
        else if (key == "descending")
            i.descending = json.boolean();
        else if (key == "unique")
            i.unique = json.boolean();
        else
            json.skipValue();
    });
    return i;
}

// Read straight from the text, without a document of its own: a process reads each table's
// definition at its first posting. Keys it does not know are skipped, a missing one leaves the
// definition's default; a text that does not read is a damaged catalogue (StorageFailure).
TableDef parsedTableDef(const std::string& text)
{
    JsonReader json(text, "A table definition in the catalogue is damaged.");
    TableDef def;
    json.members([&](std::string_view key) {
        if (key == "name")
            def.name = json.string();
        else if (key == "fields")
            json.elements([&] { def.fields.push_back(fieldRead(json)); });
        else if (key == "primaryKey")
            def.primaryKey = namesRead(json);
        else if (key == "indexes")
            json.elements([&] { def.indexes.push_back(indexRead(json)); });
        else if (key == "private")
            def.isPrivate = json.boolean();
        else
            json.skipValue();
    });
    json.expectEnd();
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
