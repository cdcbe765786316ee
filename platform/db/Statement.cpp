/*
 * Gives Statement its bulk binding, whole runs and typed reads, each handed to the shared
 * PreparedStatement, with reads going through readColumn and readColumns.
 */
#include "db/Statement.h"

namespace tamdesk::db {

void Statement::bindAll(const std::vector<Value>& values, int first)
{
    for (size_t i = 0; i < values.size(); ++i)
        bind(first + int(i), values[i]);
}

std::int64_t Statement::run()
{
    // Any rows are stepped past unread, so the statement runs to its end before changes() is
    // asked.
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
    readColumn(*prepared_, column, type, into);
}

void PreparedStatement::readRow(const std::vector<FieldDef>& fields, int first, std::vector<Value>& values) const
{
    readColumns(*this, fields, first, values);
}

} // namespace tamdesk::db
