#pragma once
// Catalogue: the table definitions of one database folder, and the only way tables come into being.
// Table names compare without regard to case and a trailing ".db" (any case) is ignored. Each table
// is one SQL table named by its base name in lower case, with one column per field (named exactly as
// the field, in order) and the hidden identity column "__id" (INTEGER PRIMARY KEY AUTOINCREMENT,
// never reused, never a field: field and table names may not begin with "__"). The original types,
// sizes, required flags, indexes and private flag are kept as JSON in the table "__catalogue" of
// the same file. Private tables (work tables of one owner) live in the TEMP schema of the owner's
// connection and shadow a shared table of the same name for that owner.
#include "db/SqlDialect.h"
#include "db/TableDef.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::db {

class Connection;
class Database;

// What every use of a table looks up again and again, worked out once from its definition: its
// fields by name, their columns, its key's positions, the column list of a whole row and the text
// of its insert.
struct TableLookups {
    // Never the same for two look-ups made, so never for two definitions: what a caller works out
    // from a definition may be kept by this number, and is stale once a table's info has another.
    std::uint64_t serial = 0;
    // Open addressing over the fields: each bucket the hash of a field's name (ASCII letters in
    // either case hash alike) and the field's position, -1 for an empty bucket. A bucket names no
    // text: the name it stands for is the definition's, compared when the hash matches.
    std::vector<std::pair<std::size_t, int>> buckets;
    std::vector<std::string> columns; // each field's column, as the storage spells it
    std::vector<int> keyFields;       // the primary key's fields' positions, -1 for a name not found
    std::string rowColumns; // the identity column, then every field in order
    std::string insertSql;  // every field given, an AutoInc one left empty taking the next number

    static std::shared_ptr<const TableLookups> of(const TableDef& definition, const std::string& qualified,
                                                  const SqlDialect& dialect);
};

// A table as the catalogue knows it. Its definition cannot change once the info is made, and its
// look-ups are built from it then: a copy shares both, and a table with other fields is another
// info, with look-ups of its own.
struct TableInfo {
    const TableDef definition{};
    std::int64_t tableNo = 0; // stable number of the table in its folder (lock ranges)
    std::string sqlName;      // the SQL table's name (base name in lower case)
    std::string schema;       // "main" or "temp"
    std::string qualified;    // the SQL table's name with its schema, as the storage spells it
    // How its storage spells its SQL (on a server, case-insensitive keys are folded columns).
    const SqlDialect* dialect = &SqlDialect::file();
    const std::shared_ptr<const TableLookups> lookups = TableLookups::of(definition, qualified, *dialect);

    bool isPrivate() const { return schema == "temp"; }
    // Position of a field by name (case-insensitive); FieldNotFound when absent.
    int fieldIndex(std::string_view name) const;
    // The identity column, then every field's column in order, as a SELECT of a whole row lists them.
    const std::string& rowColumns() const { return lookups->rowColumns; }
    const std::string& insertSql() const { return lookups->insertSql; }
};

class Catalogue {
public:
    static constexpr std::size_t MaxTableNameLength = 64;

    explicit Catalogue(Database& db);

    // The base name of a table name: a trailing ".db" (any case) removed.
    static std::string baseName(std::string_view tableName);

    bool exists(std::string_view table);
    TableDef definition(std::string_view table);            // TableNotFound
    std::shared_ptr<const TableInfo> info(std::string_view table); // TableNotFound
    std::vector<std::string> tableNames();                   // shared and private, as defined

    // Creates the table (in TEMP when def.isPrivate). Refuses an existing name, a name longer than
    // MaxTableNameLength or a repeated field or index (InvalidRequest) and an index on an unknown
    // field (FieldNotFound).
    void create(const TableDef& def);
    void replace(const TableDef& def); // drops the table of that name if present, then creates
    void empty(std::string_view table); // needs the table write lock for a shared table
    // Dropping a shared table (replace too) takes its exclusive use: refused while another owner,
    // in this process or another, has it open (TableLocked, TableInExclusiveUse) or holds a lock
    // on one of its records (RecordLocked, TableLocked).
    void drop(std::string_view table);
    // Creates `newName` with the definitions (fields, indexes) of `source`, which may live in
    // another folder; `isPrivate` makes it a work table of this owner.
    void createFrom(std::string_view newName, Catalogue& source, std::string_view sourceTable,
                    bool isPrivate = false);

    // Gives a shared table exactly these secondary indexes: builds the missing ones, rebuilds those
    // whose definition changed and drops those not named. Rows are never touched; a unique index
    // that the rows do not allow raises KeyViolation and changes nothing. Returns whether anything
    // changed.
    bool setIndexes(std::string_view table, const std::vector<IndexDef>& indexes);

    // Gives each AutoInc field that no index leads with an index of its own, so that numbering a
    // new row reads one index entry instead of every row. Tables get them when created and when
    // their indexes change; this gives them to a table made before.
    void giveNumberingIndexes(std::string_view table);

    // Forgets cached definitions (another connection may have changed the schema).
    void invalidate();

private:
    Database& db_;
};

} // namespace tamdesk::db
