#pragma once
// PgStatement (internal): a statement prepared on the server. Values travel as text (bytes in
// binary), in the forms SQLite stores them: integers, Money in ten-thousandths and logicals as 0/1
// in BIGINT columns, dates and times as ISO text. The rows of a run are read at its first step.
#include "db/PgLink.h"
#include "db/PgSqlText.h"
#include "db/Statement.h"

#include <memory>
#include <string>
#include <vector>

namespace tamdesk::db {

class PgConnection;

class PgStatement final : public PreparedStatement {
public:
    PgStatement(PgConnection& connection, std::string name, PgSqlText sql);
    ~PgStatement() override;
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    void bind(int position, const Value& value) override;
    bool step() override;
    void reset() override;
    std::int64_t changes() const override;

    int columnCount() const override { return PQnfields(shape()); }
    std::string columnName(int column) const override { return PQfname(shape(), column); }
    bool columnIsNull(int column) const override { return PQgetisnull(result_.get(), row_, column) != 0; }
    std::int64_t columnInt(int column) const override;
    double columnDouble(int column) const override;
    std::string columnText(int column) const override;
    std::string_view columnView(int column) const override;
    Bytes columnBytes(int column) const override;
    std::optional<std::pair<std::string, std::string>> columnOrigin(int column) const override;
    std::string columnSqlType(int column) const override;
    int parameterIndex(const std::string& name) const override;

private:
    // The result's columns: of the run when there is one, of the prepared statement otherwise.
    const PGresult* shape() const;
    const char* value(int column) const { return PQgetvalue(result_.get(), row_, column); }

    PgConnection& connection_;
    std::shared_ptr<PGconn> conn_;
    std::string name_;
    PgSqlText sql_;
    std::vector<std::string> values_;
    std::vector<const char*> pointers_;
    std::vector<int> lengths_, formats_;
    PgResultHandle result_;
    mutable PgResultHandle description_;
    int row_ = -1;
};

} // namespace tamdesk::db
