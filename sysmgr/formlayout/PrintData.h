#pragma once
// The data of a test print, read once from its tables into memory (the sample tables are small and
// the print never locks or changes them): rows with named fields, and the one-row views that a
// label reads beside the rows a band walks (the client of a document, the company).
#include "report/DataSource.h"
#include "report/MemorySource.h"

#include "db/Value.h"

#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::formlayout {

struct TableRows {
    QStringList fields;
    std::vector<std::vector<QVariant>> rows;

    int field(const QString& name) const; // -1 when absent (case ignored)
};

// Every row of a table in the order of the index named (the primary key when empty).
TableRows readTable(db::Database& database, const std::string& table, const std::string& index = {});
// The rows whose leading primary-key fields equal `key`, in the primary key's order.
TableRows readRange(db::Database& database, const std::string& table, const std::vector<db::Value>& key);

// A source over rows in memory, with more fields whose values the caller gives for each row.
std::unique_ptr<report::MemorySource> memorySource(const TableRows& rows);

// The one row whose key field equals the key the print is on now (the client of the current
// document, say); blank values when there is none. Never moves: bands do not walk it.
class RowLookup : public report::DataSource {
public:
    RowLookup(TableRows rows, const QString& keyField, std::function<QVariant()> currentKey);

    void first() override {}
    void next() override {}
    void prior() override {}
    bool eof() const override { return false; }
    int fieldIndex(const QString& name) const override { return rows_.field(name); }
    QVariant value(int field) const override;
    using DataSource::value;

private:
    TableRows rows_;
    std::map<QString, std::size_t> byKey_;
    std::function<QVariant()> currentKey_;
};

} // namespace tamdesk::formlayout
