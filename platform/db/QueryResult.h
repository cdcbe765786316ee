#pragma once
// QueryResult (internal): the result of a query dataset's fixed SQL, read once, by one statement
// (one snapshot), into a TEMP table of the owner's connection. The dataset then pages through it
// by identity as through a table, so even a large result is never held in memory. Each dataset has
// one such table, made at its first open and refilled at the next ones, so that opening a query
// again and again adds neither tables nor statements. A query is read outside any write
// transaction (InvalidRequest otherwise): its result must not come and go with a rollback. A
// server's table goes with the session: once the connection was made again on a new one
// (Connection::session), the table is made again and the query read again at its next use.
#include "db/Catalogue.h"
#include "db/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tamdesk::db {

class Database;

// A dataset's result table: its name, and its number of columns and session once made.
struct QueryTable {
    QueryTable();
    std::string name;
    int columns = -1;
    std::uint64_t session = 0;
    // The first identity the table may hand out: one made again (on a new session) goes on from the
    // last one's, so that a bookmark kept from before names no row rather than another row.
    std::int64_t nextIdentity = 1;
    // Drops the table (when the dataset goes).
    void drop(Database& db);
};

class QueryResult {
public:
    // Runs `sql` with its named parameters (":name") into `table`; InvalidRequest for a parameter it
    // lacks, a text that holds more than one statement, or inside a write transaction.
    QueryResult(Database& db, const std::string& sql, const std::map<std::string, Value>& params, QueryTable& table);
    ~QueryResult();
    QueryResult(const QueryResult&) = delete;
    QueryResult& operator=(const QueryResult&) = delete;

    // The result's columns as fields: a column read straight from a table keeps that field's type
    // and size; another takes the type its values in every row are stored with, as a forward-only
    // query's does.
    const std::vector<FieldDef>& fields() const { return fields_; }
    // The TEMP table holding the rows (its columns are named c0, c1, ...).
    std::shared_ptr<const TableInfo> info() const { return info_; }
    bool contains(std::int64_t id);
    // Reads the query again when the session its table was made on has gone (at its next use);
    // true when it did.
    bool readAgainIfSessionGone();

private:
    void read();

    Database& db_;
    std::string sql_;
    std::map<std::string, Value> params_;
    QueryTable& table_; // the dataset's, which outlives every read but not this object
    std::uint64_t session_ = 0; // the connection's session the rows were read on
    std::vector<FieldDef> fields_;
    std::shared_ptr<const TableInfo> info_;
};

} // namespace tamdesk::db
