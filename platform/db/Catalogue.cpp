/*
 * Keeps each table's definition as JSON in a "__catalogue" table and makes the matching SQL table,
 * its indexes and its numbering indexes. create checks and normalises a request, then writes the
 * SQL table, its indexes and its catalogue row in one atomic step of the connection. info looks a
 * table up by its lowered base name, first in the connection's cache, then in TEMP and then in
 * main. It builds a TableInfo whose TableLookups let fieldIndex find fields by hash. drop, replace
 * and setIndexes change the schema under locks or a fresh read, and each schema change ends with
 * invalidate so that the next info reads the catalogue again.
 */
#include "db/Catalogue.h"

#include "db/CatalogueJson.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "db/SqlDialect.h"
#include "db/SqlNames.h"
#include "db/Value.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace tamdesk::db {

namespace {

// True when the prefix is empty or the text begins with it; substr clamps to the text's length, so
// a shorter text compares only itself and fails.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Every rejected request leaves through here as InvalidRequest; being noreturn lets a check end a
// branch with it.
[[noreturn]] void invalid(const std::string& message)
{
    throw EDBEngineError(ErrorCode::InvalidRequest, message);
}

// Table names are plain identifiers of at most 64 characters; names beginning with "__" or
// "sqlite_" belong to the engine.
void checkTableName(const std::string& base)
{
    // Length is checked before characters, so the message quotes at most the first
    // MaxTableNameLength characters of an overlong name.
    if (base.size() > Catalogue::MaxTableNameLength)
        invalid("A table name has at most " + std::to_string(Catalogue::MaxTableNameLength) + " characters: \""
                + base.substr(0, Catalogue::MaxTableNameLength) + "...\" is too long.");
    // An empty name starts out not plain, and each character must then be an ASCII letter, digit
    // or underscore: "Orders_2" passes, "Order-2" fails.
    bool plain = !base.empty();
    for (char c : base)
        plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    // The "sqlite_" test is made on the lowered name, so "SQLite_x" is refused too.
    if (!plain || startsWith(base, "__") || startsWith(asciiLower(base), "sqlite_"))
        invalid("\"" + base + "\" is not a valid table name.");
}

void checkFieldName(const std::string& name, const std::string& table)
{
    // Unlike table names, these allow spaces, punctuation and bytes 0x80 and up; only control
    // bytes, the double quote and DEL are refused, and an empty name fails.
    bool printable = !name.empty();
    for (unsigned char c : name)
        printable = printable && c >= 0x20 && c != '"' && c != 0x7f;
    if (!printable || startsWith(name, "__"))
        invalid("\"" + name + "\" is not a valid field or index name. Table: " + table);
}

// The definition as stored: names checked, index fields spelled as the fields are, String sizes given.
TableDef checkedDefinition(TableDef def, const std::string& base)
{
    // The stored name is the base name with its case kept, not the lowered SQL name.
    def.name = base;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        auto& field = def.fields[i];
        checkFieldName(field.name, base);
        // Each field is compared only with those before it, so a repeat is reported under its
        // second spelling.
        for (size_t j = 0; j < i; ++j)
            if (sameName(def.fields[j].name, field.name))
                invalid("The field " + field.name + " appears twice. Table: " + base);
        // A String field with no positive size is stored with size 20: a size of 0 or -1 becomes
        // 20.
        if (field.type == FieldType::String && field.size <= 0)
            field.size = 20;
    }
    // Replaces each named field by the field's own spelling, so an index on "CUSTNO" over the
    // field "CustNo" is stored as "CustNo"; an unknown name makes fieldIndex throw FieldNotFound.
    auto spell = [&](std::vector<std::string>& names, const std::string& index) {
        if (names.empty())
            invalid("The index " + index + " has no field. Table: " + base);
        for (auto& name : names) {
            // A TableInfo made only for its fieldIndex; the fields are final by now, so the
            // positions it returns index def.fields.
            const TableInfo probe{def, 0, "", "", ""};
            name = def.fields[size_t(probe.fieldIndex(name))].name;
        }
    };
    // An empty primary key means there is none and is allowed, while an index with no field is
    // refused by spell.
    if (!def.primaryKey.empty())
        spell(def.primaryKey, "primary");
    for (size_t i = 0; i < def.indexes.size(); ++i) {
        // Index names follow the field-name rules and must differ from each other, though they may
        // equal a field's name.
        checkFieldName(def.indexes[i].name, base);
        for (size_t j = 0; j < i; ++j)
            if (sameName(def.indexes[j].name, def.indexes[i].name))
                invalid("The index " + def.indexes[i].name + " appears twice. Table: " + base);
        spell(def.indexes[i].fields, def.indexes[i].name);
    }
    return def;
}

// Joins each named field's key column and direction, in the order given and separated by commas;
// the dialect decides how a case-insensitive key column is spelled.
std::string indexColumns(const TableDef& def, const std::vector<std::string>& fields, bool caseInsensitive,
                         bool descending, const SqlDialect& dialect)
{
    const TableInfo probe{def, 0, "", "", "", &dialect};
    std::string columns;
    for (const auto& name : fields) {
        if (!columns.empty())
            columns += ", ";
        columns += dialect.keyColumn(def.fields[size_t(probe.fieldIndex(name))], caseInsensitive)
            + dialect.keyDirection(descending);
    }
    return columns;
}

// CREATE INDEX of one index of a table.
std::string createIndexSql(Connection& connection, const std::string& schema, const std::string& sqlName,
                           const std::string& indexName, bool unique, const std::string& columns)
{
    // The index and its table are qualified with the same schema, so a private table's indexes go
    // into TEMP with it.
    return connection.dialect().createIndexSql(connection.qualified(schema, indexName),
                                               connection.qualified(schema, sqlName), sqlName, indexName, unique,
                                               columns);
}

// The exclusive use of a shared table while it is dropped: no other owner, in this process or
// another, may have the table open (its use) or a record of it locked (the write lock meets those).
// Both locks are given back when the drop is final: at once, or at the end of the outermost
// transaction when one is open.
class ExclusiveTableUse {
public:
    // held_ is false for a private table, and then no lock is taken or given back.
    ExclusiveTableUse(Database& db, const TableInfo& table)
        : connection_(db.connection()), file_(db.lockFile()), table_(std::uint32_t(table.tableNo)),
          owner_(db.owner().id()), held_(!table.isPrivate())
    {
        if (!held_)
            return;
        auto& locks = LockManager::instance();
        // The table's use is taken first; if the write lock then fails, the use is given back,
        // because a constructor that throws never reaches the destructor.
        locks.lockTableUse(file_, table_, owner_, LockMode::Exclusive);
        try {
            locks.lockTableWrite(file_, table_, owner_);
        } catch (...) {
            locks.unlockTableUse(file_, table_, owner_, LockMode::Exclusive);
            throw;
        }
    }
    ~ExclusiveTableUse()
    {
        if (!held_)
            return;
        try {
            // The lambda copies the file, table and owner, as it may run after this object is
            // gone.
            connection_.levels().releaseAtEnd([file = file_, table = table_, owner = owner_] {
                auto& locks = LockManager::instance();
                locks.unlockTableWrite(file, table, owner);
                locks.unlockTableUse(file, table, owner, LockMode::Exclusive);
            });
        } catch (...) {
            // The owner gives back whatever it still holds when it goes.
        }
    }
    // Not copyable: each copy's destructor would hand the same locks back again.
    ExclusiveTableUse(const ExclusiveTableUse&) = delete;
    ExclusiveTableUse& operator=(const ExclusiveTableUse&) = delete;

private:
    Connection& connection_;
    std::filesystem::path file_;
    std::uint32_t table_;
    OwnerId owner_;
    bool held_;
};

// Runs `work` as one atomic step of the connection (a savepoint inside a caller's transaction).
template <typename Work>
void atomically(Connection& connection, bool sharedFile, Work work)
{
    // The kind of level tells the levels whether this step writes the shared file or only private
    // tables.
    const auto level = connection.levels().begin(sharedFile ? TransactionWrites::SharedFile : TransactionWrites::PrivateTables);
    try {
        // writeTo sits inside the try, so a refusal there also rolls back the level just begun.
        connection.levels().writeTo(sharedFile);
        work();
        // On any exception the level is rolled back and the exception rethrown, so a half-done
        // step, such as a created table without its catalogue row, never stays.
        connection.levels().commit(level);
    } catch (...) {
        connection.levels().rollback(level);
        throw;
    }
}

// Two indexes are the same only when the name, the fields in order and all three flags match; a
// changed flag alone makes setIndexes drop the index and build it again.
bool sameIndex(const IndexDef& a, const IndexDef& b)
{
    if (!sameName(a.name, b.name) || a.fields.size() != b.fields.size() || a.caseInsensitive != b.caseInsensitive
        || a.descending != b.descending || a.unique != b.unique)
        return false;
    for (size_t i = 0; i < a.fields.size(); ++i)
        if (!sameName(a.fields[i], b.fields[i]))
            return false;
    return true;
}

// The same indexes in another order compare unequal; setIndexes then drops and builds none of
// them, but still stores the new order.
bool sameIndexes(const std::vector<IndexDef>& a, const std::vector<IndexDef>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameIndex(a[i], b[i]))
            return false;
    return true;
}

std::string createIndexSql(Connection& connection, const TableDef& def, const std::string& schema,
                           const std::string& sqlName, const IndexDef& index)
{
    const auto& dialect = connection.dialect();
    std::string columns = indexColumns(def, index.fields, index.caseInsensitive, index.descending, dialect);
    // Only a non-unique index gets the dialect's identity columns after its keys.
    if (!index.unique)
        columns += dialect.identityOrderAfterKeys();
    // The SQL index name is the table's SQL name, "__" and the lowered index name: table "orders"
    // with index "ByDate" gives "orders__bydate", the spelling setIndexes drops by.
    return createIndexSql(connection, schema, sqlName, sqlName + "__" + asciiLower(index.name), index.unique,
                          columns);
}

// The AutoInc fields that no index leads with. A new row's number is the highest one plus 1: without
// an index leading with the field, finding it reads every row.
std::vector<std::string> unindexedNumbers(const TableDef& def)
{
    std::vector<std::string> fields;
    for (const auto& field : def.fields) {
        if (field.type != FieldType::AutoInc)
            continue;
        // A field counts as led when the primary key or any index has it first; an index on
        // (Customer, No) does not lead with No, so No is still listed.
        bool led = !def.primaryKey.empty() && sameName(def.primaryKey.front(), field.name);
        for (const auto& index : def.indexes)
            led = led || (!index.fields.empty() && sameName(index.fields.front(), field.name));
        if (!led)
            fields.push_back(field.name);
    }
    return fields;
}

bool indexExists(Connection& connection, const std::string& schema, const std::string& indexName)
{
    const auto& dialect = connection.dialect();
    // The query reads the schema's own sqlite_master, with the name spelled as the dialect wants
    // it.
    auto stmt = connection.prepare(dialect.indexExistsSql(connection.qualified(schema, "sqlite_master")));
    stmt.bind(1, Value(dialect.indexExistsName(connection.qualified(schema, indexName), indexName)));
    // A returned row means the index exists.
    return stmt.step();
}

// The index of an AutoInc field that no index of the definition leads with. Index names never
// begin with "__", so this name is none of theirs.
std::string numberingIndexName(const std::string& sqlName, const std::string& field)
{
    // Table "orders" with field "No" gives "orders____next_no".
    return sqlName + "____next_" + asciiLower(field);
}

// The unindexed AutoInc fields whose own index is not yet there.
std::vector<std::string> missingNumberingIndexes(Connection& connection, const TableInfo& table)
{
    std::vector<std::string> missing;
    // One existence query is run for each unindexed AutoInc field; a table without such fields
    // runs none.
    for (const auto& field : unindexedNumbers(table.definition))
        if (!indexExists(connection, table.schema, numberingIndexName(table.sqlName, field)))
            missing.push_back(field);
    return missing;
}

void addNumberingIndexes(Connection& connection, const TableInfo& table)
{
    // Each missing index is a plain, non-unique index on the field's column alone.
    for (const auto& field : missingNumberingIndexes(connection, table))
        connection.exec(createIndexSql(connection, table.schema, table.sqlName,
                                       numberingIndexName(table.sqlName, field), false,
                                       connection.dialect().fieldColumn(field)));
}

// The catalogues a table is looked for in: the owner's private one first (its tables shadow shared
// ones of the same name), when the connection has one, then the folder's.
std::vector<const char*> searchedSchemas(const Connection& connection)
{
    // Without a private catalogue only main is read, so no query is made against a TEMP catalogue
    // that does not exist.
    if (connection.levels().hasPrivateCatalogue())
        return {"temp", "main"};
    return {"main"};
}

char asciiLowerChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Names equal but for the case of ASCII letters hash alike (FNV-1a): the two cases of a letter
// differ in the bit 0x20 alone, which each byte is hashed with set.
std::size_t nameHash(std::string_view name)
{
    // Bytes differing only in bit 0x20 collide as well, such as '@' and '`', and sameAsciiName
    // then tells them apart.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : name)
        hash = (hash ^ (static_cast<unsigned char>(c) | 0x20u)) * 1099511628211ull;
    return hash;
}

// Equal letter for letter, ASCII letters in either case: such names are the same name (sameName),
// found without folding.
bool sameAsciiName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLowerChar(a[i]) != asciiLowerChar(b[i]))
            return false;
    return true;
}

// A table name without its trailing ".db" (any case).
std::string_view withoutSuffix(std::string_view tableName)
{
    // The name must be longer than three characters, so ".db" alone keeps its suffix, while
    // "Orders.DB" becomes "Orders".
    if (tableName.size() > 3 && sameAsciiName(tableName.substr(tableName.size() - 3), ".db"))
        tableName.remove_suffix(3);
    return tableName;
}

// The key the catalogue and the connection's cache know a table by: its base name in lower case,
// made in one pass, as every Table made by name asks for it.
std::string tableKey(std::string_view tableName)
{
    // "Orders.DB" and "orders" both give "orders", the value of the catalogue's name column.
    return asciiLower(withoutSuffix(tableName));
}

} // namespace

namespace {

} // namespace

std::shared_ptr<const TableLookups> TableLookups::of(const TableDef& definition, const std::string& qualified,
                                                     const SqlDialect& dialect)
{
    // A counter shared by the whole process; being atomic, it gives look-ups built on different
    // threads distinct serials.
    static std::atomic<std::uint64_t> serials{0};
    auto made = std::make_shared<TableLookups>();
    made->serial = ++serials;
    const auto& fields = definition.fields;
    // The count starts at 8 and doubles until it is at least twice the number of fields, staying a
    // power of two so a hash can be masked into range: 5 fields give 16 buckets, 3 give 8.
    size_t size = 8;
    while (size < 2 * fields.size()) // at most half full: a probe ends after a bucket or two
        size *= 2;
    // Every bucket starts empty at -1; with fewer than half filled, each probe reaches an empty
    // bucket and stops.
    made->buckets.assign(size, {0, -1});
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::size_t hash = nameHash(fields[i].name);
        size_t bucket = hash & (size - 1);
        // Linear probing: a taken bucket sends the field on to the next one, wrapping past the
        // end.
        while (made->buckets[bucket].second >= 0)
            bucket = (bucket + 1) & (size - 1);
        made->buckets[bucket] = {hash, int(i)};
    }
    made->rowColumns = quotedName(IdentityColumn);
    for (const auto& field : fields) {
        made->columns.push_back(dialect.fieldColumn(field.name));
        made->rowColumns += ", " + made->columns.back();
    }
    // Each key name is matched to its field's position; a key with no such field is stored as -1
    // rather than refused.
    for (const auto& key : definition.primaryKey) {
        const auto found = std::find_if(fields.begin(), fields.end(),
                                        [&](const FieldDef& field) { return sameName(field.name, key); });
        made->keyFields.push_back(found == fields.end() ? -1 : int(found - fields.begin()));
    }
    // The insert is built from the same column list, so its columns follow the fields' order as
    // rowColumns does after the identity.
    made->insertSql = dialect.insertSql(definition, made->columns, qualified);
    return made;
}

int TableInfo::fieldIndex(std::string_view name) const
{
    // The look-up finds a name equal but for the case of ASCII letters; a name only Unicode
    // folding matches is still found by walking the fields.
    const auto& buckets = lookups->buckets;
    // Probing starts at the same masked bucket as when the table was built and stops at the first
    // empty one.
    const std::size_t hash = nameHash(name);
    for (size_t bucket = hash & (buckets.size() - 1); buckets[bucket].second >= 0;
         bucket = (bucket + 1) & (buckets.size() - 1)) {
        const size_t field = size_t(buckets[bucket].second);
        // Callers mostly spell a name as its field does: compared as it stands first.
        const std::string& fieldName = definition.fields[field].name;
        // The stored hash is compared before any text, so most buckets that do not match cost one
        // integer comparison.
        if (buckets[bucket].first == hash && (fieldName == name || sameAsciiName(fieldName, name)))
            return int(field);
    }
    // A name that is absent also walks every field here before FieldNotFound is thrown.
    for (size_t i = 0; i < definition.fields.size(); ++i)
        if (sameName(definition.fields[i].name, name))
            return int(i);
    throw EDBEngineError(ErrorCode::FieldNotFound,
                         "Field not found: " + std::string(name) + ". Table: " + definition.name);
}

Catalogue::Catalogue(Database& db) : db_(db) {}

std::string Catalogue::baseName(std::string_view tableName)
{
    return std::string(withoutSuffix(tableName));
}

void Catalogue::invalidate()
{
    // Only the connection's cache is cleared, and the next info reads the catalogue rows again.
    db_.connection().forgetTables();
}

bool Catalogue::exists(std::string_view table)
{
    // Only TableNotFound means absent; any other error, such as a failed query, is passed on.
    try {
        info(table);
        return true;
    } catch (const EDBEngineError& e) {
        if (e.is(ErrorCode::TableNotFound))
            return false;
        throw;
    }
}

TableDef Catalogue::definition(std::string_view table)
{
    // Returns a copy of the definition, which outlives the cached info.
    return info(table)->definition;
}

std::shared_ptr<const TableInfo> Catalogue::info(std::string_view table)
{
    auto& connection = db_.connection();
    // The key drops ".db" and lowers the case, so "ORDERS.DB" and "orders" find the same cache
    // entry and catalogue row.
    const std::string key = tableKey(table);
    if (auto cached = connection.cachedTable(key))
        return cached;
    for (const char* schema : searchedSchemas(connection)) {
        auto stmt = connection.prepare("SELECT id, definition FROM " + connection.qualified(schema, "__catalogue")
                                       + " WHERE name = ?");
        stmt.bind(1, Value(key));
        if (stmt.step()) {
            // The definition comes from the stored JSON, and the catalogue row's id becomes
            // tableNo, which the locks, drop and setIndexes use.
            auto made = std::make_shared<const TableInfo>(TableInfo{tableDefFromJson(stmt.columnText(1)),
                                                                    stmt.columnInt(0), key, schema,
                                                                    connection.qualified(schema, key),
                                                                    &connection.dialect()});
            // Cached under its key until invalidate; a change made by another connection is seen
            // only after that.
            connection.rememberTable(key, made);
            return made;
        }
    }
    throw EDBEngineError(ErrorCode::TableNotFound,
                         "Table not found: " + std::string(table) + ". Folder: " + db_.path().string());
}

std::vector<std::string> Catalogue::tableNames()
{
    std::vector<std::string> names;
    auto& connection = db_.connection();
    // Private names come before shared ones, each list ordered by key; a private table that
    // shadows a shared one is listed twice, with the stored case of each name.
    for (const char* schema : searchedSchemas(connection)) {
        auto stmt = connection.prepare("SELECT definition FROM " + connection.qualified(schema, "__catalogue")
                                       + " ORDER BY name");
        while (stmt.step())
            names.push_back(tableDefFromJson(stmt.columnText(0)).name);
    }
    return names;
}

void Catalogue::create(const TableDef& requested)
{
    const std::string base = baseName(requested.name);
    checkTableName(base);
    const TableDef def = checkedDefinition(requested, base);
    // The SQL name is the lowered base: "Orders.db" gives the base "Orders" and the SQL table
    // "orders".
    const std::string sqlName = asciiLower(base);
    const std::string schema = def.isPrivate ? "temp" : "main";
    auto& connection = db_.connection();
    const auto& dialect = connection.dialect();
    const std::string catalogue = connection.qualified(schema, "__catalogue");
    // The check looks only in the target schema, so a private table may take a shared table's name
    // and shadow it; before the first private table there is no TEMP catalogue to search.
    if (!def.isPrivate || connection.levels().hasPrivateCatalogue()) {
        auto stmt = connection.prepare("SELECT 1 FROM " + catalogue + " WHERE name = ?");
        stmt.bind(1, Value(sqlName));
        if (stmt.step())
            invalid("The table " + base + " already exists.");
    }
    // Everything below is one atomic step: a failing statement leaves neither the table nor its
    // catalogue row.
    atomically(connection, !def.isPrivate, [&] {
        if (def.isPrivate)
            connection.levels().makePrivateCatalogue();
        // The identity column comes first, then one column per field, then a fold column for each
        // field the dialect folds.
        std::string columns = dialect.identityColumnDefinition();
        for (const auto& field : def.fields)
            columns += ", " + dialect.fieldColumn(field.name) + " " + dialect.columnType(field.type);
        for (const auto& field : def.fields)
            if (dialect.foldsColumn(field))
                columns += ", " + foldColumn(field.name) + " " + dialect.columnType(field.type);
        connection.exec("CREATE TABLE " + connection.qualified(schema, sqlName) + " (" + columns + ")");
        // The primary key becomes a unique index named "<sql name>__pk", case-sensitive and
        // ascending.
        if (!def.primaryKey.empty())
            connection.exec(createIndexSql(connection, schema, sqlName, sqlName + "__pk", true,
                                           indexColumns(def, def.primaryKey, false, false, dialect)));
        for (const auto& index : def.indexes)
            connection.exec(createIndexSql(connection, def, schema, sqlName, index));
        // Only the definition, SQL name and schema of this TableInfo are read by
        // addNumberingIndexes, so its tableNo 0 and empty qualified name do no harm.
        addNumberingIndexes(connection, TableInfo{def, 0, sqlName, schema, "", &dialect});
        auto insert = connection.prepare("INSERT INTO " + catalogue + " (name, definition) VALUES (?, ?)");
        insert.bind(1, Value(sqlName));
        // The checked definition is stored, not the request.
        insert.bind(2, Value(toJson(def)));
        insert.run();
        if (!def.isPrivate)
            connection.noteSchemaChange();
    });
    invalidate();
}

void Catalogue::replace(const TableDef& def)
{
    auto& connection = db_.connection();
    const auto key = tableKey(def.name);
    // A table of the same key but of the other kind, private against shared, counts as absent here
    // and is not dropped.
    const bool present = exists(key) && info(key)->isPrivate() == def.isPrivate;
    std::optional<ExclusiveTableUse> exclusive;
    // The exclusive use is taken outside the step, so a refusal comes before anything is written;
    // it is held until this function returns.
    if (present)
        exclusive.emplace(db_, *info(key));
    // Drop and create are one step: if create fails, the dropped table is restored by the
    // rollback.
    atomically(connection, !def.isPrivate, [&] {
        if (present)
            drop(key);
        create(def);
    });
}

bool Catalogue::setIndexes(std::string_view table, const std::vector<IndexDef>& indexes)
{
    // A quick check against the cached definition avoids a transaction when nothing is to change.
    if (sameIndexes(info(table)->definition.indexes, indexes))
        return false;
    auto& connection = db_.connection();
    bool changed = false;
    atomically(connection, true, [&] {
        // Looked at again under the write lock: another workstation may have done it meanwhile.
        invalidate();
        // Read again inside the step, after the cache was cleared.
        const auto found = info(table);
        if (found->isPrivate())
            invalid("The indexes of a work table are its own. Table: " + found->definition.name);
        const auto& current = found->definition;
        TableDef wanted = current;
        wanted.indexes = indexes;
        // The wanted list passes the same checks as in create, and its field names take the
        // fields' spelling before being compared.
        wanted = checkedDefinition(wanted, current.name);
        if (sameIndexes(current.indexes, wanted.indexes))
            return;
        // An index is kept only when an identical one is in the other list; changing only its
        // unique flag drops the old index first, which frees the SQL name for the new one.
        const auto named = [](const std::vector<IndexDef>& list, const IndexDef& index) {
            for (const auto& other : list)
                if (sameIndex(other, index))
                    return true;
            return false;
        };
        for (const auto& index : current.indexes)
            if (!named(wanted.indexes, index))
                connection.exec("DROP INDEX IF EXISTS "
                                + connection.qualified(found->schema, found->sqlName + "__" + asciiLower(index.name)));
        for (const auto& index : wanted.indexes)
            if (!named(current.indexes, index))
                connection.exec(createIndexSql(connection, wanted, found->schema, found->sqlName, index));
        // Numbering indexes follow the wanted indexes: a field that lost its leading index gets
        // one here, while ones no longer needed are left in place.
        addNumberingIndexes(connection, TableInfo{wanted, found->tableNo, found->sqlName, found->schema,
                                                  found->qualified, found->dialect});
        auto update = connection.prepare("UPDATE " + connection.qualified(found->schema, "__catalogue")
                                         + " SET definition = ? WHERE id = ?");
        update.bind(1, Value(toJson(wanted)));
        // The row is found by tableNo, its catalogue id.
        update.bind(2, Value(found->tableNo));
        update.run();
        connection.noteSchemaChange();
        changed = true;
    });
    invalidate();
    return changed;
}

void Catalogue::giveNumberingIndexes(std::string_view table)
{
    // This check reads outside any step; addNumberingIndexes checks each index again inside the
    // step.
    const auto found = info(table);
    auto& connection = db_.connection();
    if (missingNumberingIndexes(connection, *found).empty())
        return;
    // Looked at again under the write lock: another workstation may have done it meanwhile.
    atomically(connection, !found->isPrivate(), [&] { addNumberingIndexes(connection, *found); });
}

void Catalogue::empty(std::string_view table)
{
    const auto found = info(table);
    // A shared table needs its write lock already held by this owner; a private table needs none.
    if (!found->isPrivate()
        && !LockManager::instance().holdsTableWrite(db_.lockFile(), std::uint32_t(found->tableNo), db_.owner().id()))
        throw EDBEngineError(ErrorCode::LockNotHeld,
                             "Emptying a table needs its write lock. Table: " + found->definition.name);
    auto& connection = db_.connection();
    connection.levels().writeTo(!found->isPrivate());
    atomically(connection, !found->isPrivate(), [&] { connection.exec("DELETE FROM " + found->qualified); });
}

void Catalogue::drop(std::string_view table)
{
    const auto found = info(table);
    // Taken before the step; its locks are given back once the drop is final.
    const ExclusiveTableUse exclusive(db_, *found);
    auto& connection = db_.connection();
    atomically(connection, !found->isPrivate(), [&] {
        connection.exec("DROP TABLE " + found->qualified);
        auto remove = connection.prepare("DELETE FROM " + connection.qualified(found->schema, "__catalogue")
                                         + " WHERE id = ?");
        // The catalogue row is removed by id, the table's number, not by name.
        remove.bind(1, Value(found->tableNo));
        remove.run();
        if (!found->isPrivate())
            connection.noteSchemaChange();
    });
    invalidate();
}

void Catalogue::createFrom(std::string_view newName, Catalogue& source, std::string_view sourceTable,
                           bool isPrivate)
{
    // The source's definition is copied, renamed and given the requested kind; create then checks
    // the name and refuses one that already exists.
    TableDef def = source.definition(sourceTable);
    def.name = baseName(newName);
    def.isPrivate = isPrivate;
    create(def);
}

} // namespace tamdesk::db
