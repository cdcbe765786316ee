#pragma once
// PgCall (internal to the server locks): one statement on a server connection, its result owned,
// and every failure raised as EDBEngineError StorageFailure with the server's own message. A
// connection that has dropped says so: it is an error for the module instance that owns it, and
// nothing here ever connects again behind its back.
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace tamdesk::db {

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Runs `sql` with text parameters; a failed statement raises.
PgResult pgRun(PGconn* connection, const std::string& sql, const std::vector<std::string>& params = {});
// Prepares `sql` under `name` on the connection, once for the connection's life (a second prepare
// of one name fails), and runs it.
void pgPrepare(PGconn* connection, const char* name, const char* sql);
PgResult pgRunPrepared(PGconn* connection, const char* name, const std::vector<std::string>& params);

// Raises the error of a failed statement (the message starts with the server's SQLSTATE).
[[noreturn]] void pgFail(PGconn* connection, const PGresult* result, const std::string& context);

} // namespace tamdesk::db
