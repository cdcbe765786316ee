#include "db/PgLink.h"

#include "core/Error.h"
#include "db/PgBoundedCall.h"
#include "db/Storage.h"

#include <cstring>

#include <poll.h>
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
    // A workstation that dies must free its locks within seconds, and an unreachable server or a
    // cut network must not hang a start or a window: keepalives find a silent peer, the TCP timeout
    // a peer that takes no more bytes, the connect timeout a server that never answers.
    const std::string connectTimeout = std::to_string(ConnectTimeoutSeconds);
    for (const auto& [keyword, value] :
         {std::pair<const char*, const char*>{"keepalives", "1"}, {"keepalives_idle", "3"}, {"keepalives_interval", "1"},
          {"keepalives_count", "3"}, {"tcp_user_timeout", "6000"}, {"connect_timeout", connectTimeout.c_str()}})
        if (!given.contains(keyword))
            text += std::string(text.empty() ? "" : " ") + keyword + "=" + quotedValue(value);
    return text;
}

namespace {

// The connection string and the name, as libpq's keywords: the string is read first and the name
// after it, so that every connection names itself to the server's administrator as this
// process's.
struct ConnectParams {
    explicit ConnectParams(const std::string& connection)
        : settings(withKeepalives(connection)), name(serverConnectionName())
    {
    }
    std::string settings, name;
    const char* keywords[3] = {"dbname", "application_name", nullptr};
    const char* values[3] = {settings.c_str(), name.c_str(), nullptr};
};

PgConnHandle setUp(PgConnHandle conn)
{
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
        const std::string detail = conn ? PQerrorMessage(conn.get()) : "out of memory";
        throw EDBEngineError(ErrorCode::StorageFailure, detail)
            .with(ErrorCode::StorageFailure, "Cannot connect to the database server.");
    }
    pgExec(conn.get(), "SET client_encoding = 'UTF8'; SET client_min_messages = warning");
    return conn;
}

} // namespace

PgConnHandle connectToServer(const std::string& connection)
{
    const ConnectParams params(connection);
    return setUp(PgConnHandle(PQconnectdbParams(params.keywords, params.values, 1)));
}

PendingConnection::PendingConnection(const std::string& connection)
    : deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(ConnectTimeoutSeconds))
{
    const ConnectParams params(connection);
    conn_.reset(PQconnectStartParams(params.keywords, params.values, 1));
    if (!conn_ || PQstatus(conn_.get()) == CONNECTION_BAD)
        failed_ = true;
}

PendingConnection::Step PendingConnection::advance()
{
    // Each step reads or writes what is there and goes on while the socket is ready; a handshake
    // takes a few steps, so the count only guards against a peer that keeps it busy.
    for (int steps = 0; !failed_ && steps < 64; ++steps) {
        pollfd socket{PQsocket(conn_.get()), short(polled_ == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (::poll(&socket, 1, 0) <= 0)
            break;
        polled_ = PQconnectPoll(conn_.get());
        if (polled_ == PGRES_POLLING_OK)
            return Step::Made;
        failed_ = polled_ == PGRES_POLLING_FAILED;
    }
    if (failed_ || std::chrono::steady_clock::now() >= deadline_)
        return Step::Failed;
    return Step::Waiting;
}

PgConnHandle PendingConnection::take()
{
    return setUp(std::move(conn_));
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
        throw connectionLostError(detail);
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
    return checked(conn, boundedExec(conn, sql.c_str()));
}

PgResultHandle pgExecParams(PGconn* conn, const std::string& sql, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p.c_str());
    return checked(conn, boundedExecParams(conn, sql.c_str(), int(values.size()), values.data()));
}

} // namespace tamdesk::db
