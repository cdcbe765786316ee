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
    Value value;
    read(column, type, value);
    return value;
}

void Statement::read(int column, FieldType type, Value& into) const
{
    switch (type) {
    // Texts, dates and times are read from the storage's own text, without a copy of it.
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
    case FieldType::Date:
    case FieldType::Time: {
        const auto text = prepared_->columnTextIfAny(column);
        if (!text)
            into = Value();
        else if (type == FieldType::Date)
            into = Value(Date::fromIsoText(*text));
        else if (type == FieldType::Time)
            into = Value(Time::fromIsoText(*text));
        else
            into.assignText(*text);
        return;
    }
    default:
        break;
    }
    if (columnIsNull(column)) {
        into = Value();
        return;
    }
    switch (type) {
    case FieldType::Integer:
    case FieldType::Smallint:
    case FieldType::AutoInc:
        into = Value(columnInt(column));
        return;
    case FieldType::Float:
        into = Value(prepared_->columnDouble(column));
        return;
    case FieldType::Money:
        into = Value(Money::fromRaw(columnInt(column)));
        return;
    case FieldType::Logical:
        into = Value(columnInt(column) != 0);
        return;
    default:
        into = Value(prepared_->columnBytes(column));
        return;
    }
}

} // namespace tamdesk::db
