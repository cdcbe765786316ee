#pragma once
// SqliteStatement (internal): a compiled SQLite statement.
#include "db/Statement.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tamdesk::db {

class SqliteStatement final : public PreparedStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt)
        : db_(db), stmt_(stmt), texts_(size_t(sqlite3_bind_parameter_count(stmt)))
    {
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int position, const Value& value) override;
    void bindUnchanged(int position, const Value& value) override;
    void bindAllUnchanged(const std::vector<Value>& values) override;
    bool step() override;
    void reset() override;
    std::int64_t changes() const override { return sqlite3_changes64(db_); }

    int columnCount() const override { return sqlite3_column_count(stmt_); }
    std::string columnName(int column) const override { return sqlite3_column_name(stmt_, column); }
    bool columnIsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::int64_t columnInt(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double columnDouble(int column) const override { return sqlite3_column_double(stmt_, column); }
    std::string columnText(int column) const override;
    std::string_view columnView(int column) const override;
    std::optional<std::string_view> columnTextIfAny(int column) const override;
    Bytes columnBytes(int column) const override;
    std::optional<std::pair<std::string, std::string>> columnOrigin(int column) const override;
    int parameterIndex(const std::string& name) const override;
    // The kind of value SQLite stores in the column on the current row: a computed column has
    // none of its own, and each row may store another.
    Value::Kind storedKind(int column) const;
    void readRow(const std::vector<FieldDef>& fields, int first, std::vector<Value>& values) const override;

    sqlite3_stmt* handle() const { return stmt_; }
    // The bytes the statement keeps for the texts bound to it, between runs as well.
    std::size_t keptTextBytes() const
    {
        std::size_t bytes = 0;
        for (const auto& text : texts_)
            bytes += text.capacity();
        return bytes;
    }

private:
    static constexpr std::size_t LongTextBytes = 4096;

    int bindValue(int position, const Value& value, bool unchanged);
    // Binds text that the statement holds itself, so that SQLite need not copy it.
    int bindText(int position, std::string_view text);

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    // The text bound to each parameter, kept until the parameter is bound again; reused from run
    // to run, so that binding takes no allocation once the statement has run.
    std::vector<std::string> texts_;
    bool longTextKept_ = false; // one of texts_ holds a long text, given back at the next reset
    // The named parameters (":name") by name, with their positions, once looked up.
    mutable std::unordered_map<std::string, int> parameters_;
    mutable bool parametersRead_ = false;
};

} // namespace tamdesk::db
