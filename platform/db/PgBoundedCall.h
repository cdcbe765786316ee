#pragma once
// PgBoundedCall (internal): every call to the server within a few seconds, whatever the network.
// The calls are those of libpq, sent without waiting and their results waited for on the socket.
// A server silent for a while (a long statement, a lock waited for) is asked on a connection of its
// own whether it still answers: while it does, the call goes on waiting; when it does not within
// the probe's connect timeout, the network to it is taken as cut and the connection is ended here,
// so the call fails as for any lost connection. The keepalives and TCP timeout (withKeepalives)
// bound a cut the kernel sees; the probe bounds one it cannot, a link that still takes the bytes and
// never passes them on.
#include <libpq-fe.h>

namespace tamdesk::db {

// How long a call waits for the server's first byte, or the next one, before it asks whether the
// server still answers; and how long that question may take.
inline constexpr int ServerSilenceMs = 2000;
inline constexpr int ServerProbeSeconds = 2;

// As PQexec, PQexecParams (text values), PQprepare, PQexecPrepared and PQdescribePrepared, within
// the bound. Null when the call could not be sent (PQerrorMessage says why).
PGresult* boundedExec(PGconn* conn, const char* sql);
PGresult* boundedExecParams(PGconn* conn, const char* sql, int count, const char* const* values);
PGresult* boundedPrepare(PGconn* conn, const char* name, const char* sql);
PGresult* boundedExecPrepared(PGconn* conn, const char* name, int count, const char* const* values,
                              const int* lengths, const int* formats);
PGresult* boundedDescribePrepared(PGconn* conn, const char* name);

// Whether the server that `conn` reaches answers a new connection within ServerProbeSeconds.
bool serverAnswers(PGconn* conn);

} // namespace tamdesk::db
