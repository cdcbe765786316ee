#pragma once
// PgLink (internal): opening a connection to a PostgreSQL server and turning its errors into the
// engine's errors.
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace tamdesk::db {

struct PgConnDeleter {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
using PgConnHandle = std::unique_ptr<PGconn, PgConnDeleter>;

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResultHandle = std::unique_ptr<PGresult, PgResultDeleter>;

// The connection string with the keepalive and connect timeout settings added where it sets none;
// InvalidRequest when it is not a valid connection string or holds a password.
std::string withKeepalives(const std::string& connection);

// Opens a connection (UTF-8), named to the server as serverConnectionName says; StorageFailure
// when the server cannot be reached or refuses.
PgConnHandle connectToServer(const std::string& connection);

// Raises the engine error for a failed result (or a lost connection when `result` is null): the
// SQLSTATE chooses the code, the server's message goes below `context`.
[[noreturn]] void throwPgError(PGconn* conn, const PGresult* result, const std::string& context);

// Runs a statement without parameters and raises on failure; returns the result.
PgResultHandle pgExec(PGconn* conn, const std::string& sql);
// Runs a statement with text parameters and raises on failure.
PgResultHandle pgExecParams(PGconn* conn, const std::string& sql, const std::vector<std::string>& params);

} // namespace tamdesk::db
