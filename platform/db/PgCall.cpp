/*
 * Runs one blocking libpq call and turns every failure into an EDBEngineError StorageFailure.
 * checked takes ownership of the raw result and lets only COMMAND_OK and TUPLES_OK through. It
 * hands any other result to pgFail, which tells a dropped connection apart from a failed
 * statement.
 */
#include "db/PgCall.h"

#include "core/Error.h"

namespace tamdesk::db {

namespace {

PgResult checked(PGconn* connection, PGresult* raw, const std::string& context)
{
    PgResult result(raw, &PQclear);
    // A null result counts as a fatal error, so it raises too.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    // pgFail never returns, so only a successful result is returned; the unique_ptr frees a failed
    // one as the exception leaves.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        pgFail(connection, result.get(), context);
    return result;
}

std::vector<const char*> pointers(const std::vector<std::string>& params)
{
    // The pointers point into params' strings and stay valid only while params lives unchanged.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params)
        values.push_back(param.c_str());
    return values;
}

std::string pgState(const PGresult* result)
{
    // Empty when there is no result or no SQLSTATE field, so the message then starts with a space.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? state : "";
}

} // namespace

void pgFail(PGconn* connection, const PGresult* result, const std::string& context)
{
    // Checked before any message is read, so a dropped connection always gets this one fixed text.
    if (PQstatus(connection) != CONNECTION_OK)
        throw EDBEngineError(ErrorCode::StorageFailure,
                             "The connection to the database server was lost (" + context
                                 + "); what this module was doing is not saved.");
    const char* message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    // An empty message from the result falls back to the connection's own message.
    std::string text = message && *message ? message : PQerrorMessage(connection);
    // Trailing newlines are stripped so the server's text ends the exception message.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    throw EDBEngineError(ErrorCode::StorageFailure, pgState(result) + " " + context + ": " + text);
}

PgResult pgRun(PGconn* connection, const std::string& sql, const std::vector<std::string>& params)
{
    const auto values = pointers(params);
    // Null types, lengths and formats send every parameter as text and ask for a text result.
    return checked(connection,
                   PQexecParams(connection, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
                   sql);
}

void pgPrepare(PGconn* connection, const char* name, const char* sql)
{
    // The result is only checked and then freed at once; the SQL is the context of any error.
    checked(connection, PQprepare(connection, name, sql, 0, nullptr), sql);
}

PgResult pgRunPrepared(PGconn* connection, const char* name, const std::vector<std::string>& params)
{
    const auto values = pointers(params);
    // The statement's name, not its SQL, is the context of an error here.
    return checked(connection,
                   PQexecPrepared(connection, name, int(values.size()), values.data(), nullptr, nullptr, 0), name);
}

} // namespace tamdesk::db
