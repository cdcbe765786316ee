#pragma once
// ForwardQuery (internal): a forward-only query dataset's result, read straight from its statement
// one row at a time (SQLite files only), so that a query read once from start to end is neither
// copied into a table nor held in memory. The statement keeps one read snapshot from the open to
// the last row; it is read outside any write transaction, or inside one before it writes anything,
// and a write or write transaction begun on the connection meanwhile ends the read (the next row is
// then refused with InvalidRequest).
//
// A column read straight from a table keeps that field's type and size; another takes the type its
// values in every row are stored with, as a query copied into a table does (QueryColumns.h). The
// open reads rows ahead, and holds them, until each computed column's type is settled or the result
// ends, at most RowsReadAhead of them: a short result (a count's one row) is read once. A longer one
// whose computed numbers are still not settled then is read once more, in the same snapshot, for
// those columns' types, before its rows are handed out.
#include "db/Catalogue.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Table.h"
#include "db/Value.h"

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {

class Database;
class SqliteStatement;

class ForwardQuery {
public:
    // InvalidRequest for a parameter the query lacks, a text holding more than one statement, or
    // inside a write transaction that has written.
    ForwardQuery(Database& db, const std::string& sql, const std::map<std::string, Value>& params);
    ~ForwardQuery();
    ForwardQuery(const ForwardQuery&) = delete;
    ForwardQuery& operator=(const ForwardQuery&) = delete;

    const std::vector<FieldDef>& fields() const { return fields_; }
    // The result's columns as a table definition (c0, c1, ...), as a query dataset's fields read it.
    std::shared_ptr<const TableInfo> info() const { return info_; }
    // Reads the next row of the result into `row`, numbered from 1, in the storage it holds;
    // false after the last.
    bool next(Row& row);

private:
    // The most rows the open holds to type the computed columns.
    static constexpr std::size_t RowsReadAhead = 256;

    // A row read ahead before the computed columns' types were known: those columns' values as SQLite
    // stores them, each number with SQLite's text of it (what a column typed as text shows), the
    // other columns as their fields read them.
    struct HeldRow {
        std::vector<Value> values;
        std::vector<std::string> numberTexts; // by column; empty but for computed numbers
    };

    void typeByReadingAhead(Connection& connection, const std::string& query,
                            const std::map<std::string, Value>& params);
    HeldRow holdRow(const SqliteStatement& statement) const;
    void finish();

    std::shared_ptr<OpenReads::ForwardRead> read_;
    std::optional<Statement> statement_;
    bool pending_ = false; // the statement stands on a row not yet handed out
    std::deque<HeldRow> ahead_; // rows read ahead at the open, handed out before the statement's
    std::vector<bool> computed_; // by column: the query computes it (not read straight from a field)
    std::int64_t rowsRead_ = 0;
    std::vector<FieldDef> fields_;
    std::shared_ptr<const TableInfo> info_;
};

} // namespace tamdesk::db
