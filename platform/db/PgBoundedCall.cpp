#include "db/PgBoundedCall.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>

namespace tamdesk::db {

namespace {

using Clock = std::chrono::steady_clock;

// Ends the connection's socket while libpq still holds it: libpq reads the end at once and takes
// the connection as lost, as when the server closes it.
void cutOff(PGconn* conn)
{
    ::shutdown(PQsocket(conn), SHUT_RDWR);
    PQconsumeInput(conn);
}

// Waits until a result can be taken without blocking, or the connection is lost or cut off.
void awaitResult(PGconn* conn)
{
    auto heard = Clock::now();
    while (PQstatus(conn) == CONNECTION_OK && PQisBusy(conn)) {
        const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - heard).count();
        if (silent >= ServerSilenceMs) {
            if (!serverAnswers(conn)) {
                cutOff(conn);
                return;
            }
            heard = Clock::now();
            continue;
        }
        pollfd socket{PQsocket(conn), POLLIN, 0};
        const int ready = ::poll(&socket, 1, int(ServerSilenceMs - silent));
        if (ready < 0 && errno != EINTR) {
            cutOff(conn);
            return;
        }
        if (ready > 0) {
            if (!PQconsumeInput(conn))
                return;
            heard = Clock::now();
        }
    }
}

// The results of what was just sent, as PQexec gives them: the last, or the first that failed.
PGresult* collected(PGconn* conn, int sent)
{
    if (!sent)
        return nullptr;
    PGresult* kept = nullptr;
    for (;;) {
        awaitResult(conn);
        PGresult* next = PQgetResult(conn);
        if (!next)
            return kept;
        if (kept && PQresultStatus(kept) == PGRES_FATAL_ERROR) {
            PQclear(next);
            continue;
        }
        PQclear(kept);
        kept = next;
    }
}

} // namespace

bool serverAnswers(PGconn* conn)
{
    PQconninfoOption* options = PQconninfo(conn);
    std::vector<const char*> keywords, values;
    for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
        if (option->val && *option->val && std::string(option->keyword) != "connect_timeout") {
            keywords.push_back(option->keyword);
            values.push_back(option->val);
        }
    }
    const std::string timeout = std::to_string(ServerProbeSeconds);
    keywords.push_back("connect_timeout");
    values.push_back(timeout.c_str());
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // A server that refuses the connection (too many, or the database going away) still answers.
    const bool answers = PQpingParams(keywords.data(), values.data(), 0) != PQPING_NO_RESPONSE;
    PQconninfoFree(options);
    return answers;
}

PGresult* boundedExec(PGconn* conn, const char* sql)
{
    return collected(conn, PQsendQuery(conn, sql));
}

PGresult* boundedExecParams(PGconn* conn, const char* sql, int count, const char* const* values)
{
    return collected(conn, PQsendQueryParams(conn, sql, count, nullptr, values, nullptr, nullptr, 0));
}

PGresult* boundedPrepare(PGconn* conn, const char* name, const char* sql)
{
    return collected(conn, PQsendPrepare(conn, name, sql, 0, nullptr));
}

PGresult* boundedExecPrepared(PGconn* conn, const char* name, int count, const char* const* values,
                              const int* lengths, const int* formats)
{
    return collected(conn, PQsendQueryPrepared(conn, name, count, values, lengths, formats, 0));
}

PGresult* boundedDescribePrepared(PGconn* conn, const char* name)
{
    return collected(conn, PQsendDescribePrepared(conn, name));
}

} // namespace tamdesk::db
