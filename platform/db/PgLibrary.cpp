// The PostgreSQL client library, loaded at the first call that needs it rather than with the
// program: a program that never reaches a data server starts without libpq and the security
// libraries under it. The libpq functions the engine calls are defined here, visible only inside
// this library, each passing its call to the loaded library's own function.
#include "core/Error.h"

#include <dlfcn.h>
#include <stdio.h>

#include <mutex>
#include <string>

#pragma GCC visibility push(hidden)
#include <libpq-fe.h>
#pragma GCC visibility pop

namespace tamdesk::db {
namespace {

// Opened at most once per process under call_once. RTLD_NOW binds every symbol at load, so a
// broken library fails here rather than at a later call. RTLD_LOCAL keeps libpq's symbols from
// resolving libraries loaded after it.
void* libpq()
{
    static std::once_flag loaded;
    static void* handle = nullptr;
    static std::string failure;
    std::call_once(loaded, [] {
        handle = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            failure = ::dlerror();
    });
    // A failed load is never retried: every later call throws again with the same saved reason.
    if (!handle)
        throw EDBEngineError(ErrorCode::StorageFailure,
                             "The PostgreSQL client library (libpq.so.5) cannot be loaded: " + failure);
    return handle;
}

// The loaded library's function of that name, of the type the header declares for it.
template <class Function>
Function* resolved(const char* name)
{
    // Loads the library first, so a missing library is reported at the first libpq function the
    // process uses.
    void* function = ::dlsym(libpq(), name);
    if (!function)
        throw EDBEngineError(ErrorCode::StorageFailure,
                             std::string("The PostgreSQL client library has no function ") + name + ".");
    // The type comes from the header's declaration through decltype; dlsym gives only an address
    // and checks nothing about it.
    return reinterpret_cast<Function*>(function);
}

} // namespace
} // namespace tamdesk::db

using tamdesk::db::resolved;

extern "C" {

// Each wrapper keeps its resolved function in a function-local static, so dlsym runs on the first
// call only, and thread-safely. If resolving throws, the static stays uninitialised and the next
// call tries again.
PGconn* PQconnectdb(const char* conninfo)
{
    static auto* const call = resolved<decltype(PQconnectdb)>("PQconnectdb");
    return call(conninfo);
}

PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    static auto* const call = resolved<decltype(PQconnectdbParams)>("PQconnectdbParams");
    return call(keywords, values, expand_dbname);
}

void PQfinish(PGconn* conn)
{
    static auto* const call = resolved<decltype(PQfinish)>("PQfinish");
    call(conn);
}

PQconninfoOption* PQconninfo(PGconn* conn)
{
    static auto* const call = resolved<decltype(PQconninfo)>("PQconninfo");
    return call(conn);
}

PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg)
{
    static auto* const call = resolved<decltype(PQconninfoParse)>("PQconninfoParse");
    return call(conninfo, errmsg);
}

// serverAnswers frees the array from PQconninfo through this.
void PQconninfoFree(PQconninfoOption* connOptions)
{
    static auto* const call = resolved<decltype(PQconninfoFree)>("PQconninfoFree");
    call(connOptions);
}

// Memory libpq hands out, such as PQunescapeBytea's buffer, goes back through the loaded library's
// own free.
void PQfreemem(void* ptr)
{
    static auto* const call = resolved<decltype(PQfreemem)>("PQfreemem");
    call(ptr);
}

char* PQdb(const PGconn* conn)
{
    static auto* const call = resolved<decltype(PQdb)>("PQdb");
    return call(conn);
}

char* PQhost(const PGconn* conn)
{
    static auto* const call = resolved<decltype(PQhost)>("PQhost");
    return call(conn);
}

char* PQport(const PGconn* conn)
{
    static auto* const call = resolved<decltype(PQport)>("PQport");
    return call(conn);
}

// PgBoundedCall polls this socket and shuts it down to cut a connection off.
int PQsocket(const PGconn* conn)
{
    static auto* const call = resolved<decltype(PQsocket)>("PQsocket");
    return call(conn);
}

// Returns 0 when reading fails; awaitResult then stops waiting.
int PQconsumeInput(PGconn* conn)
{
    static auto* const call = resolved<decltype(PQconsumeInput)>("PQconsumeInput");
    return call(conn);
}

// pgFail and awaitResult test this for CONNECTION_OK to tell a lost connection.
ConnStatusType PQstatus(const PGconn* conn)
{
    static auto* const call = resolved<decltype(PQstatus)>("PQstatus");
    return call(conn);
}

PGTransactionStatusType PQtransactionStatus(const PGconn* conn)
{
    static auto* const call = resolved<decltype(PQtransactionStatus)>("PQtransactionStatus");
    return call(conn);
}

char* PQerrorMessage(const PGconn* conn)
{
    static auto* const call = resolved<decltype(PQerrorMessage)>("PQerrorMessage");
    return call(conn);
}

// Each send function returns 0 when nothing could be sent, and collected then returns null.
int PQsendQuery(PGconn* conn, const char* query)
{
    static auto* const call = resolved<decltype(PQsendQuery)>("PQsendQuery");
    return call(conn, query);
}

int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat)
{
    static auto* const call = resolved<decltype(PQsendQueryParams)>("PQsendQueryParams");
    return call(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}

int PQsendPrepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    static auto* const call = resolved<decltype(PQsendPrepare)>("PQsendPrepare");
    return call(conn, stmtName, query, nParams, paramTypes);
}

int PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                        const int* paramLengths, const int* paramFormats, int resultFormat)
{
    static auto* const call = resolved<decltype(PQsendQueryPrepared)>("PQsendQueryPrepared");
    return call(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

int PQsendDescribePrepared(PGconn* conn, const char* stmt)
{
    static auto* const call = resolved<decltype(PQsendDescribePrepared)>("PQsendDescribePrepared");
    return call(conn, stmt);
}

int PQisBusy(PGconn* conn)
{
    static auto* const call = resolved<decltype(PQisBusy)>("PQisBusy");
    return call(conn);
}

// Null marks the end of the results of one sent command.
PGresult* PQgetResult(PGconn* conn)
{
    static auto* const call = resolved<decltype(PQgetResult)>("PQgetResult");
    return call(conn);
}

// serverAnswers calls this with its own connect_timeout of ServerProbeSeconds, on a new connection
// rather than the busy one.
PGPing PQpingParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    static auto* const call = resolved<decltype(PQpingParams)>("PQpingParams");
    return call(keywords, values, expand_dbname);
}

PGconn* PQconnectStartParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    static auto* const call = resolved<decltype(PQconnectStartParams)>("PQconnectStartParams");
    return call(keywords, values, expand_dbname);
}

PostgresPollingStatusType PQconnectPoll(PGconn* conn)
{
    static auto* const call = resolved<decltype(PQconnectPoll)>("PQconnectPoll");
    return call(conn);
}

// PgResult's deleter is this wrapper's address, so every owned result is freed by the loaded
// library. A null result is accepted, as collected relies on.
void PQclear(PGresult* res)
{
    static auto* const call = resolved<decltype(PQclear)>("PQclear");
    call(res);
}

ExecStatusType PQresultStatus(const PGresult* res)
{
    static auto* const call = resolved<decltype(PQresultStatus)>("PQresultStatus");
    return call(res);
}

char* PQresultErrorMessage(const PGresult* res)
{
    static auto* const call = resolved<decltype(PQresultErrorMessage)>("PQresultErrorMessage");
    return call(res);
}

// Null when the field is absent; pgState turns that into an empty string.
char* PQresultErrorField(const PGresult* res, int fieldcode)
{
    static auto* const call = resolved<decltype(PQresultErrorField)>("PQresultErrorField");
    return call(res, fieldcode);
}

char* PQcmdStatus(PGresult* res)
{
    static auto* const call = resolved<decltype(PQcmdStatus)>("PQcmdStatus");
    return call(res);
}

char* PQcmdTuples(PGresult* res)
{
    static auto* const call = resolved<decltype(PQcmdTuples)>("PQcmdTuples");
    return call(res);
}

int PQntuples(const PGresult* res)
{
    static auto* const call = resolved<decltype(PQntuples)>("PQntuples");
    return call(res);
}

int PQnfields(const PGresult* res)
{
    static auto* const call = resolved<decltype(PQnfields)>("PQnfields");
    return call(res);
}

char* PQfname(const PGresult* res, int field_num)
{
    static auto* const call = resolved<decltype(PQfname)>("PQfname");
    return call(res, field_num);
}

Oid PQftable(const PGresult* res, int field_num)
{
    static auto* const call = resolved<decltype(PQftable)>("PQftable");
    return call(res, field_num);
}

int PQftablecol(const PGresult* res, int field_num)
{
    static auto* const call = resolved<decltype(PQftablecol)>("PQftablecol");
    return call(res, field_num);
}

Oid PQftype(const PGresult* res, int field_num)
{
    static auto* const call = resolved<decltype(PQftype)>("PQftype");
    return call(res, field_num);
}

// The returned text belongs to the result and is freed with it by PQclear.
char* PQgetvalue(const PGresult* res, int tup_num, int field_num)
{
    static auto* const call = resolved<decltype(PQgetvalue)>("PQgetvalue");
    return call(res, tup_num, field_num);
}

int PQgetlength(const PGresult* res, int tup_num, int field_num)
{
    static auto* const call = resolved<decltype(PQgetlength)>("PQgetlength");
    return call(res, tup_num, field_num);
}

int PQgetisnull(const PGresult* res, int tup_num, int field_num)
{
    static auto* const call = resolved<decltype(PQgetisnull)>("PQgetisnull");
    return call(res, tup_num, field_num);
}

// The buffer returned is freed with PQfreemem, not with free.
unsigned char* PQunescapeBytea(const unsigned char* strtext, size_t* retbuflen)
{
    static auto* const call = resolved<decltype(PQunescapeBytea)>("PQunescapeBytea");
    return call(strtext, retbuflen);
}

} // extern "C"
