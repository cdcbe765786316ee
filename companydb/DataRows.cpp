/*
 * Moves rows into a table of an open database: insertRows converts each text of a DataFile through
 * the field it lands on, and copyRows takes typed values from a dataset over another table. Both
 * match columns to fields by name once, then build each row as a full-width vector in the target's
 * field order.
 */
#include "companydb/DataRows.h"

#include "companydb/FieldText.h"
#include "companydb/Names.h"

#include "db/Dataset.h"
#include "db/Table.h"

#include <algorithm>

namespace tamdesk::companydb {

void insertRows(db::Database& db, std::string_view table, const DataFile& file)
{
    db::Table rows(db, table);
    const auto& fields = rows.definition().fields;
    std::vector<std::size_t> positions;
    for (const auto& column : file.columns) {
        // Each column's position is looked up once, so every row only indexes; the target table
        // may be named differently from the file, as the French templates are.
        const auto it = std::ranges::find_if(fields, [&](const auto& f) { return sameName(f.name, column); });
        if (it == fields.end())
            throw DataFileError(file.table + ": " + column + " is not a field of " + std::string(table));
        positions.push_back(std::size_t(it - fields.begin()));
    }
    for (const auto& row : file.rows) {
        // Fields the file does not name keep a default db::Value.
        std::vector<db::Value> values(fields.size());
        for (std::size_t i = 0; i < row.size(); ++i)
            values[positions[i]] = valueFromText(fields[positions[i]], row[i]);
        rows.insert(values);
    }
}

void copyRows(db::Database& from, std::string_view source, db::Database& to, std::string_view target)
{
    db::Table rows(to, target);
    const auto& fields = rows.definition().fields;
    db::Dataset input(from);
    input.setTableName(std::string(source));
    input.open();
    // Source field i goes to target position positions[i], or nowhere.
    std::vector<int> positions;
    for (const auto& field : input.fields()) {
        const auto it = std::ranges::find_if(fields, [&](const auto& f) { return sameName(f.name, field->name()); });
        // -1 marks a source field the target lacks; it is skipped for every row.
        positions.push_back(it == fields.end() ? -1 : int(it - fields.begin()));
    }
    for (input.first(); !input.eof(); input.next()) {
        std::vector<db::Value> values(fields.size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (positions[i] >= 0)
                values[std::size_t(positions[i])] = input.fields()[i]->value();
        rows.insert(values);
    }
    input.close();
}

} // namespace tamdesk::companydb
