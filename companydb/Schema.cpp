/*
 * Builds the table catalogue from its sources in order and answers lookups by name and by group.
 * Each table is kept with the group of the source that defined it. The installed catalogue is
 * built once, on first use, from five schema files.
 */
#include "companydb/Schema.h"

#include "companydb/DataFiles.h"
#include "companydb/Names.h"
#include "companydb/SchemaParser.h"

#include <algorithm>

namespace tamdesk::companydb {

Schema::Schema(const std::vector<Source>& sources)
{
    // Gives the parser the tables of earlier sources, so that a "like" may name one; it looks
    // through entries_ as filled so far.
    const TableLookup earlier = [this](std::string_view name) -> const db::TableDef* {
        const Entry* e = entry(name);
        return e ? &e->def : nullptr;
    };
    for (const auto& source : sources) {
        for (auto& def : parseTables(source.text, source.name, earlier)) {
            // A name already present from any source is refused, with case and ".db" ignored as
            // sameName ignores them.
            if (entry(def.name))
                throw SchemaError(source.name + ": table " + def.name + " is defined twice");
            entries_.push_back({std::move(def), source.group});
        }
    }
}

const Schema& Schema::installed()
{
    static const Schema schema([] {
        // The order of this list sets the order of tables(group) within each group and which
        // tables a "like" can reach.
        const std::pair<TableGroup, const char*> files[] = {
            {TableGroup::Company, "schema/company.tables"},
            {TableGroup::CompanyOnDemand, "schema/company-ondemand.tables"},
            {TableGroup::DataRoot, "schema/dataroot.tables"},
            {TableGroup::Test, "schema/test.tables"},
            {TableGroup::Work, "schema/work.tables"},
        };
        std::vector<Source> sources;
        for (const auto& [group, file] : files)
            sources.push_back({group, file, readDataFile(file)});
        return sources;
    }());
    return schema;
}

const Schema::Entry* Schema::entry(std::string_view name) const
{
    // A linear search comparing with sameName, so "GLM.DB" finds "glm".
    const auto it = std::ranges::find_if(entries_, [&](const Entry& e) { return sameName(e.def.name, name); });
    return it == entries_.end() ? nullptr : &*it;
}

const db::TableDef* Schema::find(std::string_view name) const
{
    const Entry* e = entry(name);
    return e ? &e->def : nullptr;
}

const db::TableDef& Schema::table(std::string_view name) const
{
    if (const Entry* e = entry(name))
        return e->def;
    throw SchemaError("no table " + std::string(name) + " in the catalogue");
}

std::optional<TableGroup> Schema::groupOf(std::string_view name) const
{
    const Entry* e = entry(name);
    return e ? std::optional(e->group) : std::nullopt;
}

std::vector<const db::TableDef*> Schema::tables(TableGroup group) const
{
    std::vector<const db::TableDef*> result;
    for (const auto& e : entries_)
        if (e.group == group)
            result.push_back(&e.def);
    return result;
}

} // namespace tamdesk::companydb
