#include "db/PgLink.h"

#include "core/Error.h"
#include "db/Storage.h"

#include <cstring>
#include <set>

namespace tamdesk::db {

namespace {

struct ConninfoDeleter {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

std::string quotedValue(const std::string& value)
{
    std::string text = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + "'";
}

bool startsWith(const char* text, const char* prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

std::string withKeepalives(const std::string& connection)
{
    // A password in the settings would be readable by whoever reads them: it belongs in the
    // user's own password file.
    switch (inspectConnection(connection)) {
    case ConnectionString::Readable:
        break;
    case ConnectionString::HoldsSecret:
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "The server connection string must not hold a password; keep it in ~/.pgpass.");
    case ConnectionString::Unreadable:
        throw EDBEngineError(ErrorCode::InvalidRequest, "The server connection string is not valid.");
    }
    std::unique_ptr<PQconninfoOption, ConninfoDeleter> options(PQconninfoParse(connection.c_str(), nullptr));
    std::set<std::string> given;
    for (auto* option = options.get(); option && option->keyword; ++option)
        if (option->val)
            given.insert(option->keyword);
    std::string text = connection;
    // A workstation that dies must free its locks within seconds, and an unreachable server must
    // not hang a start.
    for (const auto& [keyword, value] : {std::pair{"keepalives", "1"}, std::pair{"keepalives_idle", "5"},
                                         std::pair{"keepalives_interval", "2"}, std::pair{"keepalives_count", "3"},
                                         std::pair{"connect_timeout", "10"}})
        if (!given.contains(keyword))
            text += std::string(text.empty() ? "" : " ") + keyword + "=" + quotedValue(value);
    return text;
}

PgConnHandle connectToServer(const std::string& connection)
{
    // The connection string is read first and the name after it, so that every connection names
    // itself to the server's administrator as this process's.
    const std::string settings = withKeepalives(connection), name = serverConnectionName();
    const char* keywords[] = {"dbname", "application_name", nullptr};
    const char* values[] = {settings.c_str(), name.c_str(), nullptr};
    PgConnHandle conn(PQconnectdbParams(keywords, values, 1));
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
        const std::string detail = conn ? PQerrorMessage(conn.get()) : "out of memory";
        throw EDBEngineError(ErrorCode::StorageFailure, detail)
            .with(ErrorCode::StorageFailure, "Cannot connect to the database server.");
    }
    pgExec(conn.get(), "SET client_encoding = 'UTF8'; SET client_min_messages = warning");
    return conn;
}

[[noreturn]] void throwPgError(PGconn* conn, const PGresult* result, const std::string& context)
{
    std::string detail = result ? PQresultErrorMessage(result) : "";
    if (detail.empty())
        detail = PQerrorMessage(conn);
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' '))
        detail.pop_back();
    const EDBEngineError storage(ErrorCode::StorageFailure, detail);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string suffix = context.empty() ? "" : " " + context;
    // The client library's own words are English and say nothing the user can act on.
    if (PQstatus(conn) == CONNECTION_BAD || !state || startsWith(state, "08") || startsWith(state, "57P"))
        throw connectionLostError();
    const std::string code = state;
    if (code == "55P03" || code == "40P01" || code == "40001")
        throw storage.with(ErrorCode::DatabaseBusy, "Database busy: another user is writing." + suffix);
    if (code == "23505")
        throw storage.with(ErrorCode::KeyViolation, "Key violation." + suffix);
    if (code == "23502")
        throw storage.with(ErrorCode::RequiredField, "Field value required." + suffix);
    if (code == "42P01")
        throw storage.with(ErrorCode::TableNotFound, "Table not found." + suffix);
    if (code == "3F000")
        throw storage.with(ErrorCode::DatabaseNotFound, "No such database on the server." + suffix);
    if (code == "25P02")
        throw storage.with(ErrorCode::StorageFailure,
                           "An earlier error ended the transaction; roll it back." + suffix);
    throw storage.with(ErrorCode::StorageFailure, "The database reported an error." + suffix);
}

namespace {

PgResultHandle checked(PGconn* conn, PGresult* raw)
{
    PgResultHandle result(raw);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwPgError(conn, result.get(), "");
    return result;
}

} // namespace

PgResultHandle pgExec(PGconn* conn, const std::string& sql)
{
    return checked(conn, PQexec(conn, sql.c_str()));
}

PgResultHandle pgExecParams(PGconn* conn, const std::string& sql, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p.c_str());
    return checked(conn, PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                      nullptr, 0));
}

} // namespace tamdesk::db
