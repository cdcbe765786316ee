#include "db/LockRegistry.h"

#include "core/Error.h"
#include "db/LockKeys.h"
#include "db/PgBoundedCall.h"
#include "db/PgLink.h"

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace tamdesk::db {

namespace {

constexpr const char* registryExistsSql = "SELECT to_regclass('public.tamdesk_lock_registry') IS NOT NULL";
constexpr const char* createRegistrySql =
    "CREATE TABLE IF NOT EXISTS public.tamdesk_lock_registry ("
    "number integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
    "schema_name text NOT NULL, table_no bigint NOT NULL, UNIQUE (schema_name, table_no))";
constexpr const char* findSql =
    "SELECT number FROM public.tamdesk_lock_registry WHERE schema_name = $1 AND table_no = $2";
// ON CONFLICT DO UPDATE returns the row whoever made it, even one committed by another
// workstation a moment ago; DO NOTHING would return no row then.
constexpr const char* numberSql =
    "INSERT INTO public.tamdesk_lock_registry (schema_name, table_no) VALUES ($1, $2) "
    "ON CONFLICT (schema_name, table_no) DO UPDATE SET table_no = EXCLUDED.table_no RETURNING number";

// The server a connection reaches, as far as the registry cares: its host (or socket folder),
// port and database.
std::string serverOf(PGconn* connection)
{
    return std::string(PQhost(connection)) + '\n' + PQport(connection) + '\n' + PQdb(connection);
}

struct Cache {
    std::mutex mutex;
    std::map<std::tuple<std::string, std::string, std::int64_t>, std::int32_t> numbers;
};

Cache& cache()
{
    static Cache made;
    return made;
}

// A short connection of its own to the server that `connection` reaches, with the same parameters.
class SideConnection {
public:
    explicit SideConnection(PGconn* connection)
    {
        PQconninfoOption* options = PQconninfo(connection);
        std::vector<const char*> keywords, values;
        for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
            if (option->val && *option->val) {
                keywords.push_back(option->keyword);
                values.push_back(option->val);
            }
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        connection_.reset(PQconnectdbParams(keywords.data(), values.data(), 0));
        PQconninfoFree(options);
        if (PQstatus(connection_.get()) != CONNECTION_OK)
            throw EDBEngineError(ErrorCode::StorageFailure, PQerrorMessage(connection_.get()))
                .with(ErrorCode::StorageFailure, "Cannot connect to the database server.");
    }
    PGconn* get() const { return connection_.get(); }

private:
    PgConnHandle connection_;
};

void makeRegistry(PGconn* connection)
{
    if (*PQgetvalue(pgExec(connection, registryExistsSql).get(), 0, 0) == 't')
        return;
    // CREATE TABLE IF NOT EXISTS alone races: two sessions may both find no table and one fails.
    pgExec(connection, "BEGIN");
    try {
        pgExecParams(connection, "SELECT pg_advisory_xact_lock($1, $2)",
              {std::to_string(registryCreationKey.first), std::to_string(registryCreationKey.second)});
        pgExec(connection, createRegistrySql);
        pgExec(connection, "COMMIT");
    } catch (...) {
        PQclear(boundedExec(connection, "ROLLBACK"));
        throw;
    }
}

// On a connection outside any transaction, so that each statement commits at once.
std::int32_t numberOn(PGconn* connection, const std::string& schema, std::int64_t tableNo)
{
    makeRegistry(connection);
    const std::vector<std::string> pair{schema, std::to_string(tableNo)};
    PgResultHandle row = pgExecParams(connection, findSql, pair);
    if (PQntuples(row.get()) == 0)
        row = pgExecParams(connection, numberSql, pair);
    return std::stoi(PQgetvalue(row.get(), 0, 0));
}

} // namespace

std::int32_t lockRegistryNumber(PGconn* connection, const std::string& schema, std::int64_t tableNo)
{
    auto key = std::tuple(serverOf(connection), schema, tableNo);
    Cache& known = cache();
    {
        std::lock_guard guard(known.mutex);
        if (const auto it = known.numbers.find(key); it != known.numbers.end())
            return it->second;
    }
    if (PQstatus(connection) != CONNECTION_OK)
        throwPgError(connection, nullptr, "(numbering a locked table)");
    std::int32_t number = 0;
    if (PQtransactionStatus(connection) == PQTRANS_IDLE) {
        number = numberOn(connection, schema, tableNo);
    } else {
        SideConnection side(connection);
        number = numberOn(side.get(), schema, tableNo);
    }
    std::lock_guard guard(known.mutex);
    known.numbers.emplace(std::move(key), number);
    return number;
}

} // namespace tamdesk::db
