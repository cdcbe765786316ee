#pragma once
// Rows written straight into a table of a test's data folder, the way a test lays out what it reads.
#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Value.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tamdesk::test {

// Adds one row to `table` of an open database. `values` holds (field name, value) pairs; fields it
// does not name stay empty.
template <class FieldValues>
void insertRow(db::Database& database, const std::string& table, const FieldValues& values)
{
    db::Table rows(database, table);
    std::vector<db::Value> row(rows.definition().fields.size());
    for (const auto& [field, value] : values)
        row[size_t(rows.fieldIndex(field))] = value;
    rows.insert(row);
}

// The same in the database in `folder`.
template <class FieldValues>
void insertRow(const std::filesystem::path& folder, const std::string& table, const FieldValues& values)
{
    db::Owner owner;
    db::Database database(owner, folder);
    database.open();
    insertRow(database, table, values);
}

// How many rows `table` holds as `database` sees it, inside a transaction too, with what that
// transaction has written and not yet committed.
inline std::size_t rowCount(db::Database& database, const std::string& table)
{
    return db::Table(database, table).readByKeyPrefix({}, {db::Table::IdentityField}).size();
}

} // namespace tamdesk::test
