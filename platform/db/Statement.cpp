#include "db/Statement.h"

namespace tamdesk::db {

void Statement::bindAll(const std::vector<Value>& values, int first)
{
    for (size_t i = 0; i < values.size(); ++i)
        bind(first + int(i), values[i]);
}

std::int64_t Statement::run()
{
    while (step()) {
    }
    return prepared_->changes();
}

Value Statement::column(int column, FieldType type) const
{
    if (columnIsNull(column))
        return Value();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Smallint:
    case FieldType::AutoInc:
        return Value(columnInt(column));
    case FieldType::Float:
        return Value(prepared_->columnDouble(column));
    case FieldType::Money:
        return Value(Money::fromRaw(columnInt(column)));
    case FieldType::Logical:
        return Value(columnInt(column) != 0);
    // Dates and times are read from the storage's own text, without a copy of it.
    case FieldType::Date:
        return Value(Date::fromIsoText(prepared_->columnView(column)));
    case FieldType::Time:
        return Value(Time::fromIsoText(prepared_->columnView(column)));
    case FieldType::Bytes:
        return Value(prepared_->columnBytes(column));
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        break;
    }
    return Value(std::string(prepared_->columnView(column)));
}

} // namespace tamdesk::db
