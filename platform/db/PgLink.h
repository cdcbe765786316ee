#pragma once
// PgLink (internal): opening a connection to a PostgreSQL server and turning its errors into the
// engine's errors.
#include <libpq-fe.h>

#include <chrono>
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

// The connection string with the keepalive, TCP and connect timeout settings added where it sets none;
// InvalidRequest when it is not a valid connection string or holds a password.
std::string withKeepalives(const std::string& connection);

// How long a connection may take to be made before the server is taken as out of reach.
inline constexpr int ConnectTimeoutSeconds = 3;

// Opens a connection (UTF-8), named to the server as serverConnectionName says; StorageFailure
// when the server cannot be reached or refuses.
PgConnHandle connectToServer(const std::string& connection);

// A connection made without waiting: started at once, then taken a step further at each advance,
// which never waits, until it is made or fails (refused, or not made within the connect timeout).
class PendingConnection {
public:
    explicit PendingConnection(const std::string& connection);
    enum class Step { Waiting, Made, Failed };
    Step advance();
    // The connection made, set up as connectToServer's (StorageFailure when that fails).
    PgConnHandle take();

private:
    PgConnHandle conn_;
    PostgresPollingStatusType polled_ = PGRES_POLLING_WRITING; // as libpq says to begin
    bool failed_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

// Raises the engine error for a failed result (or a lost connection when `result` is null): the
// SQLSTATE chooses the code, the server's message goes below `context`.
[[noreturn]] void throwPgError(PGconn* conn, const PGresult* result, const std::string& context);

// Runs a statement without parameters and raises on failure; returns the result.
PgResultHandle pgExec(PGconn* conn, const std::string& sql);
// Runs a statement with text parameters and raises on failure.
PgResultHandle pgExecParams(PGconn* conn, const std::string& sql, const std::vector<std::string>& params);

} // namespace tamdesk::db
