#pragma once
// Statement (internal): one compiled statement of a storage, and the engine's handle on it while in
// use. Nothing outside the engine includes this header.
#include "db/TableDef.h"
#include "db/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamdesk::db {

// A statement as a storage compiled it: values are bound by position (1-based), rows stepped through
// and columns read by position (0-based).
class PreparedStatement {
public:
    virtual ~PreparedStatement() = default;

    virtual void bind(int position, const Value& value) = 0;
    // The same for a value that stays unchanged, where it is, until the statement has run: its
    // text is bound without a copy where the storage can. The default copies as bind does.
    virtual void bindUnchanged(int position, const Value& value) { bind(position, value); }
    // bindUnchanged() of each value, at positions 1, 2, ... in turn: a whole row in one call.
    virtual void bindAllUnchanged(const std::vector<Value>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            bindUnchanged(int(i) + 1, values[i]);
    }
    virtual bool step() = 0;   // true while a row is available
    virtual void reset() = 0;  // ends the run and forgets the bound values
    virtual std::int64_t changes() const = 0; // rows the finished write changed

    virtual int columnCount() const = 0;
    virtual std::string columnName(int column) const = 0;
    virtual bool columnIsNull(int column) const = 0;
    virtual std::int64_t columnInt(int column) const = 0;
    virtual double columnDouble(int column) const = 0;
    virtual std::string columnText(int column) const = 0;
    // The column's text where the storage keeps it, valid until the next step or reset.
    virtual std::string_view columnView(int column) const = 0;
    // The same, or none when the column is null: what a text, date or time column reads, in one call.
    virtual std::optional<std::string_view> columnTextIfAny(int column) const
    {
        if (columnIsNull(column))
            return std::nullopt;
        return columnView(column);
    }
    virtual Bytes columnBytes(int column) const = 0;
    // The table and column a result column is read straight from, when it is.
    virtual std::optional<std::pair<std::string, std::string>> columnOrigin(int column) const = 0;
    // The SQL type a table column needs to hold this result column ("" where columns need none).
    virtual std::string columnSqlType(int /*column*/) const { return {}; }
    // The position of the named parameter ":name", 0 when the statement has none of that name.
    virtual int parameterIndex(const std::string& name) const = 0;
    // Reads the columns from `first` on as the values of `fields`, in order, into `values` (made as
    // long), written in place: a whole row in one call, each column read as readColumn() reads it.
    virtual void readRow(const std::vector<FieldDef>& fields, int first, std::vector<Value>& values) const;
};

// Reads a column as a value of the given field type into `into`, whose text, when it holds one,
// takes a text column's in place. `Reader` is a PreparedStatement, or a storage's own statement
// class, which reads a row's columns without a call through the interface for each of them.
template <typename Reader>
void readColumn(const Reader& reader, int column, FieldType type, Value& into)
{
    // Texts, dates and times are read from the storage's own text, without a copy of it; a
    // number's column is asked whether it is null first.
    const auto number = [&](auto read) {
        if (reader.columnIsNull(column))
            into.clear();
        else
            into.assign(read());
    };
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        if (const auto text = reader.columnTextIfAny(column))
            into.assignText(*text);
        else
            into.clear();
        return;
    case FieldType::Date:
        if (const auto text = reader.columnTextIfAny(column))
            into.assign(Date::fromIsoText(*text));
        else
            into.clear();
        return;
    case FieldType::Time:
        if (const auto text = reader.columnTextIfAny(column))
            into.assign(Time::fromIsoText(*text));
        else
            into.clear();
        return;
    case FieldType::Integer:
    case FieldType::Smallint:
    case FieldType::AutoInc:
        number([&] { return reader.columnInt(column); });
        return;
    case FieldType::Float:
        number([&] { return reader.columnDouble(column); });
        return;
    case FieldType::Money:
        number([&] { return Money::fromRaw(reader.columnInt(column)); });
        return;
    case FieldType::Logical:
        number([&] { return reader.columnInt(column) != 0; });
        return;
    case FieldType::Bytes:
        break;
    }
    if (reader.columnIsNull(column))
        into.clear();
    else
        into = Value(reader.columnBytes(column));
}

// PreparedStatement::readRow() by readColumn() of `Reader`.
template <typename Reader>
void readColumns(const Reader& reader, const std::vector<FieldDef>& fields, int first, std::vector<Value>& values)
{
    values.resize(fields.size());
    auto value = values.begin();
    int column = first;
    for (const FieldDef& field : fields)
        readColumn(reader, column++, field.type, *value++);
}

// A prepared statement in use: binds values, steps, and resets when it goes out of scope, so no
// statement stays open (and holds no read snapshot) between calls. It keeps its compiled form alive
// even when the cache lets go of it meanwhile.
class Statement {
public:
    explicit Statement(std::shared_ptr<PreparedStatement> prepared) : prepared_(std::move(prepared)) {}
    ~Statement() { prepared_->reset(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int position, const Value& value) { prepared_->bind(position, value); } // 1-based
    // A value that outlives the run (PreparedStatement::bindUnchanged).
    void bindUnchanged(int position, const Value& value) { prepared_->bindUnchanged(position, value); }
    void bindAll(const std::vector<Value>& values, int first = 1);
    // Values that outlive the run, at positions 1, 2, ... (PreparedStatement::bindAllUnchanged).
    void bindAllUnchanged(const std::vector<Value>& values) { prepared_->bindAllUnchanged(values); }
    bool step() { return prepared_->step(); }
    std::int64_t run(); // steps to the end (a write); returns the rows it changed
    int columnCount() const { return prepared_->columnCount(); }
    std::int64_t columnInt(int column) const { return prepared_->columnInt(column); }
    std::string columnText(int column) const { return prepared_->columnText(column); }
    bool columnIsNull(int column) const { return prepared_->columnIsNull(column); }
    // Reads a column as a value of the given field type.
    Value column(int column, FieldType type) const;
    // The same into `into`, whose text, when it holds one, takes a text column's in place.
    void read(int column, FieldType type, Value& into) const;
    // The columns from `first` on as the values of `fields` (PreparedStatement::readRow).
    void readRow(const std::vector<FieldDef>& fields, int first, std::vector<Value>& values) const
    {
        prepared_->readRow(fields, first, values);
    }
    PreparedStatement& prepared() const { return *prepared_; }

private:
    std::shared_ptr<PreparedStatement> prepared_;
};

} // namespace tamdesk::db
