/*
 * Builds per-session work tables in a Database's catalogue. Each overload derives the name from
 * the base name and the session number, drops the instance's own earlier private table of that
 * name, and then creates the new one. The first overload copies the design table from another
 * database's catalogue. The second copies the installed schema's definition, forces it private and
 * renames it.
 */
#include "companydb/WorkTables.h"

#include "companydb/Names.h"
#include "companydb/Paths.h"
#include "companydb/Schema.h"

#include "db/Database.h"

namespace tamdesk::companydb {

namespace {

// Only the instance's own private table goes: a shared table of that name is never dropped.
void dropEarlier(db::Catalogue& catalogue, const std::string& name)
{
    if (catalogue.exists(name) && catalogue.info(name)->isPrivate())
        catalogue.drop(name);
}

} // namespace

std::string createWorkTable(db::Database& into, std::string_view base, int session, db::Database& source,
                            std::string_view design)
{
    const std::string name = sessionTableName(baseName(base), session);
    dropEarlier(into.catalogue(), name);
    into.catalogue().createFrom(name, source.catalogue(), design, true);
    return name;
}

std::string createWorkTable(db::Database& into, std::string_view workTable, int session)
{
    db::TableDef def = Schema::installed().table(workTable);
    def.name = sessionTableName(baseName(workTable), session);
    def.isPrivate = true;
    dropEarlier(into.catalogue(), def.name);
    into.catalogue().create(def);
    return def.name;
}

} // namespace tamdesk::companydb
