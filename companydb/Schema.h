#pragma once
// The catalogue of every table of the system, read from the text files of data/schema, grouped by
// where the tables live: the data root's own tables, the company tables made with every company (in
// creation order; the data root holds their templates), the company tables made on demand, the
// designers' test tables and the per-session work tables defined without a template.
#include "db/TableDef.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::companydb {

enum class TableGroup { DataRoot, Company, CompanyOnDemand, Test, Work };

class Schema {
public:
    struct Source {
        TableGroup group;
        std::string name; // file name, for messages
        std::string text;
    };

    // Parses the sources in order ("like" may name a table of an earlier source). SchemaError.
    explicit Schema(const std::vector<Source>& sources);

    // The catalogue built into the program from data/schema.
    static const Schema& installed();

    // A table by name (case and a ".db" extension ignored); null when unknown.
    const db::TableDef* find(std::string_view name) const;
    const db::TableDef& table(std::string_view name) const; // SchemaError when unknown
    std::optional<TableGroup> groupOf(std::string_view name) const;

    // The tables of a group in their file order (for Company: the order of company creation).
    std::vector<const db::TableDef*> tables(TableGroup group) const;

private:
    struct Entry {
        db::TableDef def;
        TableGroup group;
    };
    const Entry* entry(std::string_view name) const;
    std::vector<Entry> entries_;
};

} // namespace tamdesk::companydb
