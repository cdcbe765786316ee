/*
 * Runs a query into a TEMP table of the current session and describes the copy as a table with
 * columns c0, c1, and so on. QueryTable names that table and remembers its column count and
 * session, so a later read either reuses it or makes it again. QueryResult fills it at
 * construction, and again whenever the connection's session has changed, since the old session's
 * TEMP table is gone by then. Its destructor empties the rows but leaves the table in place.
 */
#include "db/QueryResult.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/QueryColumns.h"
#include "db/SqlDialect.h"
#include "db/SqlNames.h"

#include <algorithm>
#include <atomic>

namespace tamdesk::db {

namespace {

void requireOutsideWrites(Connection& connection)
{
    if (connection.levels().inWriteTransaction())
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "A query is read outside any write transaction; open it before the transaction begins.");
}

} // namespace

QueryTable::QueryTable()
{
    // The counter is shared by every instance, so each table name in the process is distinct:
    // "__query1", "__query2", and so on.
    static std::atomic<int> counter{0};
    name = "__query" + std::to_string(++counter);
}

void QueryTable::drop(Database& db)
{
    // A negative columns value means there is no table. It is set before the DROP, so a drop that
    // fails is not tried again.
    if (columns < 0)
        return;
    columns = -1;
    // A table from an earlier session went away with that session and needs no drop.
    if (db.isOpen() && session == db.connection().session())
        db.connection().exec("DROP TABLE IF EXISTS " + db.connection().sessionTable(name));
}

QueryResult::QueryResult(Database& db, const std::string& sql, const std::map<std::string, Value>& params,
                         QueryTable& resultTable)
    : db_(db), sql_(sql), params_(params), table_(resultTable)
{
    read();
}

bool QueryResult::readAgainIfSessionGone()
{
    if (session_ == db_.connection().session())
        return false;
    read();
    return true;
}

void QueryResult::read()
{
    Database& db = db_;
    const auto& params = params_;
    auto& resultTable = table_;
    auto& connection = db.connection();
    const std::string query = connection.singleStatement(sql_);
    requireOutsideWrites(connection);
    fields_.clear();
    std::vector<bool> typed;
    std::vector<std::string> storedAs; // the column types of the result table (none on SQLite)
    {
        // The query is prepared here only to learn its columns, in its own block so the statement
        // is gone before the table is made.
        auto stmt = connection.prepare(query);
        const auto& prepared = stmt.prepared();
        for (int c = 0; c < stmt.columnCount(); ++c) {
            bool fromField = false;
            fields_.push_back(resultField(db, prepared, c, fromField));
            typed.push_back(fromField);
            storedAs.push_back(prepared.columnSqlType(c));
        }
    }
    const std::string table = connection.sessionTable(resultTable.name);
    std::string columns, declared;
    for (size_t c = 0; c < fields_.size(); ++c) {
        const std::string column = quotedName("c" + std::to_string(c));
        columns += ", " + column;
        declared += ", " + column + (storedAs[c].empty() ? "" : " " + storedAs[c]);
    }
    // A server's session table goes with its session: the rows of the next one are numbered on from
    // the highest of the last, so that a position or bookmark kept from before names no other row.
    const bool numberedOn = connection.onServer();
    if (resultTable.columns != int(fields_.size()) || resultTable.session != connection.session()) {
        resultTable.drop(db);
        // On SQLite, an INTEGER PRIMARY KEY column numbers the rows itself.
        connection.exec("CREATE TEMP TABLE " + quotedName(resultTable.name) + " ("
                        + (numberedOn ? connection.dialect().identityColumnDefinition()
                                      : quotedName(IdentityColumn) + " INTEGER PRIMARY KEY")
                        + declared + ")");
        // Example: rows 1 to 50 in the last session leave nextIdentity at 51, so the new table
        // starts at 51 and a kept bookmark of 30 names no row.
        if (numberedOn && resultTable.nextIdentity > 1)
            connection.exec("ALTER TABLE " + table + " ALTER COLUMN " + quotedName(IdentityColumn) + " RESTART WITH "
                            + std::to_string(resultTable.nextIdentity));
        resultTable.columns = int(fields_.size());
        resultTable.session = connection.session();
    }
    try {
        auto fill = connection.prepare("INSERT INTO " + table + " (" + columns.substr(2) + ") " + query);
        bindParameters(fill, params);
        fill.run();
        // The columns are typed from the filled table itself, so no parameters are needed.
        typeComputedColumns(connection, "", table, {}, typed, storedAs, fields_);
        if (numberedOn) {
            auto highest = connection.prepare("SELECT max(" + quotedName(IdentityColumn) + ") FROM " + table);
            if (highest.step() && !highest.columnIsNull(0))
                resultTable.nextIdentity = std::max(resultTable.nextIdentity, highest.columnInt(0) + 1);
        }
    } catch (...) {
        // The table is emptied so it is not left half-filled while the error propagates.
        connection.exec("DELETE FROM " + table);
        throw;
    }
    info_ = resultInfo(resultTable.name, fields_, "temp", table, connection.dialect());
    // session_ is recorded last, so a read that fails leaves it as it was, and the next call reads
    // again.
    session_ = connection.session();
}

QueryResult::~QueryResult()
{
    try {
        // The rows go; the table stays for the dataset's next open (unless it went with its session).
        if (db_.isOpen() && session_ == db_.connection().session())
            db_.connection().exec("DELETE FROM " + info_->qualified);
    } catch (...) {
        // A closed connection took its TEMP tables with it.
    }
}

bool QueryResult::contains(std::int64_t id)
{
    // After a reread the rows are numbered on from the last session, so an id from an earlier
    // session is not found.
    readAgainIfSessionGone();
    auto stmt = db_.connection().prepare("SELECT 1 FROM " + info_->qualified + " WHERE " + quotedName(IdentityColumn)
                                         + " = ?");
    stmt.bind(1, Value(id));
    return stmt.step();
}

} // namespace tamdesk::db
