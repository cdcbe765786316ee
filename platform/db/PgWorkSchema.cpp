#include "db/PgWorkSchema.h"

#include "core/Error.h"
#include "db/PgLink.h"
#include "db/SqlNames.h"

#include <random>

namespace tamdesk::db {

namespace {

// The lock key of a work schema, worked out by the server so that every program agrees on it.
std::string lockKey(const std::string& quotedLiteral)
{
    return "hashtextextended('tamdesk work schema ' || " + quotedLiteral + ", 0)";
}

std::string literal(const std::string& text)
{
    return "'" + text + "'"; // names made by newWorkSchemaName: letters, digits and underscores only
}

} // namespace

std::string newWorkSchemaName()
{
    std::random_device random;
    const std::uint64_t number = (std::uint64_t(random()) << 32) ^ random();
    static const char digits[] = "0123456789abcdef";
    std::string name = "__work_";
    for (int shift = 60; shift >= 0; shift -= 4)
        name += digits[(number >> shift) & 0xF];
    return name;
}

std::string makeWorkSchemaSql(const std::string& name, const std::string& catalogueColumns)
{
    const std::string quoted = quotedName(name);
    return "CREATE SCHEMA IF NOT EXISTS " + quoted + "; SELECT pg_advisory_lock(" + lockKey(literal(name))
           + "); CREATE TABLE IF NOT EXISTS " + quoted + ".__catalogue (" + catalogueColumns + "); "
           // Each orphan in a block of its own: another connection may be sweeping it at the same time.
           "DO $sweep$ DECLARE s record; BEGIN "
           "FOR s IN SELECT n.nspname, obj_description(n.oid, 'pg_namespace') AS mark FROM pg_namespace n "
           "WHERE n.nspname LIKE '\\_\\_work\\_%' AND n.nspname <> " + literal(name) + " LOOP "
           "BEGIN "
           "IF pg_try_advisory_lock(" + lockKey("s.nspname") + ") THEN "
           "IF s.mark IS NULL OR s.mark !~ '^[0-9]+$' THEN "
           "EXECUTE format('COMMENT ON SCHEMA %I IS %L', s.nspname, extract(epoch FROM now())::bigint::text); "
           "ELSIF extract(epoch FROM now()) - s.mark::bigint > " + std::to_string(OrphanAfterSeconds) + " THEN "
           "EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', s.nspname); "
           "END IF; "
           "PERFORM pg_advisory_unlock(" + lockKey("s.nspname") + "); "
           "END IF; "
           "EXCEPTION WHEN OTHERS THEN NULL; "
           "END; "
           "END LOOP; END $sweep$";
}

bool holdWorkSchema(PGconn* conn, const std::string& name)
{
    const auto held = pgExec(conn, "SELECT pg_try_advisory_lock(" + lockKey(literal(name)) + ")");
    if (std::string(PQgetvalue(held.get(), 0, 0)) != "t")
        return false;
    pgExec(conn, "DO $hold$ BEGIN EXECUTE format('COMMENT ON SCHEMA %I IS NULL', " + literal(name)
                     + "); EXCEPTION WHEN OTHERS THEN NULL; END $hold$");
    return true;
}

void dropWorkSchema(PGconn* conn, const std::string& name) noexcept
{
    try {
        pgExec(conn, "DROP SCHEMA IF EXISTS " + quotedName(name) + " CASCADE");
    } catch (...) {
        // A lost connection: the sweep of orphans drops it in time.
    }
}

} // namespace tamdesk::db
