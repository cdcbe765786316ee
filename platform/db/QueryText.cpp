#include "db/QueryText.h"

#include "core/Error.h"

namespace tamdesk::db {

std::string singleStatement(sqlite3* db, const std::string& sql)
{
    const char* const end = sql.data() + sql.size();
    const char* next = sql.data();
    int statements = 0;
    std::string first = sql;
    while (next < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, next, int(end - next), &stmt, &tail);
        sqlite3_finalize(stmt);
        // A part that does not compile is reported by the caller's own preparation when it is the
        // first; after the first it is a second statement all the same.
        if (rc != SQLITE_OK && statements == 0)
            return sql;
        if (rc != SQLITE_OK || stmt)
            ++statements;
        if (statements == 1 && stmt && tail)
            first.assign(next, tail);
        if (statements > 1)
            throw EDBEngineError(ErrorCode::InvalidRequest,
                                 "The query text holds more than one statement; a query is one SELECT: " + sql);
        if (!tail || tail <= next)
            break;
        next = tail;
    }
    first.erase(first.find_last_not_of(" \t\r\n;") + 1);
    return first;
}

} // namespace tamdesk::db
