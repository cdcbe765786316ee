#pragma once
// SqlDialect (internal): what the engine's SQL spells differently on SQLite and on a PostgreSQL
// server, and what each does differently with it, told once: a connection's storage chooses its
// dialect (StorageDriver::dialect) and each table's info carries it, so that the engine asks the
// dialect how to say a thing rather than which storage it is on. On the server, text sorts in
// binary order (COLLATE "C", as SQLite's default) and each String field has a hidden column
// "__fold_<field>" with the engine's case folding of its value, the key of the case-insensitive
// indexes (SQLite uses the tamdesk_nocase collation instead). Blanks (null) sort first in
// ascending order and last in descending order on both.
#include "db/TableDef.h"
#include "db/Value.h"

#include <string>
#include <string_view>

namespace tamdesk::db {

bool isTextType(FieldType type);

// A name as the server holds it: names of at most 63 bytes as they are, a longer one cut to 54
// bytes and followed by "_" and eight hex digits of its hash (the server would cut it silently,
// and two long names could become one).
std::string serverName(std::string_view name);

std::string foldColumn(std::string_view field); // quoted
// The folded form of a String value (null stays null).
Value foldedValue(const Value& stored);

class SqlDialect {
public:
    static const SqlDialect& file();   // SQLite's
    static const SqlDialect& server(); // a PostgreSQL server's

    // The SQL type of a field's column.
    std::string columnType(FieldType type) const;
    // The hidden identity column's definition.
    std::string identityColumnDefinition() const;
    // A field's column, quoted. Unquoted names in SQL ignore case on SQLite; the server reads them
    // in lower case, so its columns are named in lower case and modules' SQL runs on both unchanged.
    std::string fieldColumn(std::string_view field) const;
    // Whether a field has a hidden folded column (on the server, each String field).
    bool foldsColumn(const FieldDef& field) const { return server_ && field.type == FieldType::String; }
    // Whether a table's fields have folded columns at all, bound after the fields in that order.
    bool foldsColumns() const { return server_; }
    // One key column of an index or a keyset order: the field itself or, case-insensitively on the
    // server, its folded column; on SQLite with the case-insensitive collation.
    std::string keyColumn(const FieldDef& field, bool caseInsensitive) const;
    // The same column in a term that only filters: SQLite is kept from seeking on it ("+column");
    // the server's planner chooses for itself.
    std::string filterColumn(const FieldDef& field, bool caseInsensitive) const;
    // A key value as the key column holds it: folded where the column is.
    Value keyValue(const FieldDef& field, bool caseInsensitive, const Value& stored) const
    {
        return caseInsensitive && foldsColumn(field) ? foldedValue(stored) : stored;
    }
    // The direction of a key column in an ORDER BY or an index, blanks first in ascending order.
    std::string keyDirection(bool descending) const;
    // A case-insensitive comparison of a text field: the column compared, the value and the
    // collation that follows the comparison.
    struct Comparison {
        std::string column;
        Value value;
        std::string collate;
    };
    Comparison caseInsensitive(const FieldDef& field, Value value) const;

    // The insert of a table's row: every field given, and the folded columns after them.
    // `fieldColumns`: each field's column, in order; an AutoInc field left empty takes the next
    // number in the same statement. The server returns the new row's identity as a row; SQLite
    // keeps it for the connection.
    std::string insertSql(const TableDef& definition, const std::vector<std::string>& fieldColumns,
                          const std::string& table) const;
    bool returnsInsertedId() const { return server_; }
    // CREATE INDEX of one index of a table: SQLite names the index's schema, the server the table's.
    std::string createIndexSql(const std::string& qualifiedIndex, const std::string& qualifiedTable,
                               const std::string& sqlName, const std::string& indexName, bool unique,
                               const std::string& columns) const;
    // What a secondary index that is not unique lists after its keys, so that rows of equal keys
    // go in identity order.
    std::string identityOrderAfterKeys() const;
    // The query whose one row says that the index named by the bound value exists, and that value.
    std::string indexExistsSql(const std::string& qualifiedMaster) const;
    std::string indexExistsName(const std::string& qualifiedIndex, const std::string& indexName) const;

    // What the storage does with its SQL. A refused statement ends a server's transaction unless a
    // level of its own holds it; SQLite undoes the refused statement alone and goes on.
    bool refusalEndsTransaction() const { return server_; }
    // A write of the shared tables outside any transaction is a transaction of its own on the
    // server, so that it waits for the schema's writer as every write on SQLite waits for the file's.
    bool lonelyWriteIsTransaction() const { return server_; }
    // A statement of several legs (UNION ALL) is told its limit: the server would read every leg
    // to it, where SQLite stops once the caller stops stepping.
    bool unionReadsEveryLeg() const { return server_; }

private:
    explicit SqlDialect(bool server) : server_(server) {}
    bool server_;
};

} // namespace tamdesk::db
