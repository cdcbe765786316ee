/*
 * Copies dataset rows into TableRows, turning each field value into a QVariant, and builds report
 * sources on them. memorySource replays the rows in order. RowLookup indexes them by one key field
 * so a label reads the row matching whatever key its callback gives at that moment.
 */
#include "PrintData.h"

#include "db/Dataset.h"
#include "db/Field.h"
#include "report/DatasetSource.h"

namespace tamdesk::formlayout {

int TableRows::field(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

TableRows rowsOf(db::Dataset& dataset)
{
    TableRows result;
    for (const auto& field : dataset.fields())
        result.fields << QString::fromStdString(field->name());
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        std::vector<QVariant> row;
        for (const auto& field : dataset.fields())
            row.push_back(report::DatasetSource::toVariant(field->value()));
        result.rows.push_back(std::move(row));
    }
    return result;
}

} // namespace

TableRows readTable(db::Database& database, const std::string& table, const std::string& index)
{
    db::Dataset dataset(database);
    dataset.setTableName(table);
    if (!index.empty())
        dataset.setIndexName(index);
    dataset.open();
    return rowsOf(dataset);
}

TableRows readRange(db::Database& database, const std::string& table, const std::vector<db::Value>& key)
{
    db::Dataset dataset(database);
    dataset.setTableName(table);
    dataset.open();
    // The same key at both ends keeps only the rows whose leading key fields equal it; the range
    // is set on the already open dataset.
    dataset.setRange(key, key);
    return rowsOf(dataset);
}

std::unique_ptr<report::MemorySource> memorySource(const TableRows& rows)
{
    auto source = std::make_unique<report::MemorySource>(rows.fields);
    for (const auto& row : rows.rows)
        source->append(row);
    return source;
}

RowLookup::RowLookup(TableRows rows, const QString& keyField, std::function<QVariant()> currentKey) :
    rows_(std::move(rows)), currentKey_(std::move(currentKey))
{
    const int key = rows_.field(keyField);
    // Keys are compared as strings, so the number 5 and the text "5" find the same row; when two
    // rows share a key, emplace keeps the first.
    for (std::size_t i = 0; i < rows_.rows.size(); ++i)
        byKey_.emplace(rows_.rows[i][std::size_t(key)].toString(), i);
}

QVariant RowLookup::value(int field) const
{
    // The callback is asked on every read, so the row follows the print as its key changes; an
    // unknown key or field -1 gives an empty QVariant.
    const auto row = byKey_.find(currentKey_().toString());
    if (field < 0 || row == byKey_.end())
        return {};
    return rows_.rows[row->second][std::size_t(field)];
}

} // namespace tamdesk::formlayout
