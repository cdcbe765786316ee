#include "db/CatalogueIndexes.h"

#include "db/Catalogue.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"

#include <filesystem>
#include <mutex>
#include <set>

namespace tamdesk::db {

namespace {

struct State {
    std::mutex mutex;
    IndexCatalogue catalogue;
    std::set<std::filesystem::path> done; // folders whose tables have been given their indexes
};

State& state()
{
    static State s;
    return s;
}

// Whether the table has every field the indexes name: a table whose fields are not yet as the
// catalogue says keeps its indexes rather than refusing to open.
bool hasFields(const TableInfo& table, const std::vector<IndexDef>& indexes)
{
    for (const auto& index : indexes)
        for (const auto& field : index.fields)
            try {
                table.fieldIndex(field);
            } catch (const EDBEngineError&) {
                return false;
            }
    return true;
}

} // namespace

void setIndexCatalogue(IndexCatalogue catalogue)
{
    std::lock_guard lock(state().mutex);
    state().catalogue = std::move(catalogue);
    state().done.clear();
}

void giveCatalogueIndexes(Database& db)
{
    auto& s = state();
    std::unique_lock lock(s.mutex);
    const auto folder = db.connection().folder();
    if (!s.catalogue || s.done.contains(folder) || db.connection().levels().depth() > 0)
        return;
    const auto catalogue = s.catalogue;
    lock.unlock();
    auto& tables = db.catalogue();
    for (const auto& name : tables.tableNames()) {
        const auto table = tables.info(name);
        if (table->isPrivate())
            continue;
        if (const TableDef* wanted = catalogue(name); wanted && hasFields(*table, wanted->indexes))
            tables.setIndexes(name, wanted->indexes);
        tables.giveNumberingIndexes(name);
    }
    lock.lock();
    s.done.insert(folder);
}

} // namespace tamdesk::db
