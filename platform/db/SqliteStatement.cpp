#include "db/SqliteStatement.h"

#include "db/EngineWork.h"
#include "db/SqliteConnection.h"

#include <atomic>

namespace tamdesk::db {

namespace {
std::atomic<std::int64_t> stepsRun{0};
} // namespace

std::int64_t sqliteStepsRun()
{
    return stepsRun.load();
}

// Binds the value as it is held. A text that stays where it is until the run (`unchanged`) is bound
// without a copy: SQLite reads the caller's text when the statement runs, and reset() unbinds it, so
// the statement never keeps a pointer into a value past its run. Any other text is copied into the
// statement's own. Returns SQLite's result.
int SqliteStatement::bindValue(int position, const Value& value, bool unchanged)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return sqlite3_bind_null(stmt_, position);
    case Value::Kind::Integer:
        return sqlite3_bind_int64(stmt_, position, value.held<std::int64_t>());
    case Value::Kind::Logical:
        return sqlite3_bind_int(stmt_, position, value.held<bool>() ? 1 : 0);
    case Value::Kind::Money:
        return sqlite3_bind_int64(stmt_, position, value.held<Money>().raw());
    case Value::Kind::Float:
        return sqlite3_bind_double(stmt_, position, value.held<double>());
    case Value::Kind::Text: {
        const std::string& text = value.held<std::string>();
        if (unchanged && position >= 1 && size_t(position) <= texts_.size())
            return sqlite3_bind_text(stmt_, position, text.data(), int(text.size()), SQLITE_STATIC);
        return bindText(position, text);
    }
    case Value::Kind::Date:
        return bindText(position, value.held<Date>().toIsoText());
    case Value::Kind::Time:
        return bindText(position, value.held<Time>().toIsoText());
    case Value::Kind::Bytes: {
        const Bytes& bytes = value.held<Bytes>();
        return sqlite3_bind_blob(stmt_, position, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    }
    return SQLITE_MISUSE;
}

void SqliteStatement::bind(int position, const Value& value)
{
    if (const int rc = bindValue(position, value, false); rc != SQLITE_OK)
        throwSqliteError(db_, rc, "Binding a value.");
}

void SqliteStatement::bindUnchanged(int position, const Value& value)
{
    if (const int rc = bindValue(position, value, true); rc != SQLITE_OK)
        throwSqliteError(db_, rc, "Binding a value.");
}

void SqliteStatement::bindAllUnchanged(const std::vector<Value>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (const int rc = bindValue(int(i) + 1, values[i], true); rc != SQLITE_OK)
            throwSqliteError(db_, rc, "Binding a value.");
}

int SqliteStatement::bindText(int position, std::string_view text)
{
    if (position < 1 || size_t(position) > texts_.size())
        return sqlite3_bind_null(stmt_, position); // refused by SQLite, with its own message
    auto& kept = texts_[size_t(position - 1)];
    kept.assign(text);
    longTextKept_ = longTextKept_ || kept.capacity() > LongTextBytes;
    return sqlite3_bind_text(stmt_, position, kept.data(), int(kept.size()), SQLITE_STATIC);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwSqliteError(db_, rc, "");
}

void SqliteStatement::reset()
{
    stepsRun += sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_VM_STEP, 1);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // A long text is given back after its run: a cached statement holds only short ones.
    if (!longTextKept_)
        return;
    for (auto& text : texts_)
        if (text.capacity() > LongTextBytes)
            std::string().swap(text);
    longTextKept_ = false;
}

std::string SqliteStatement::columnText(int column) const
{
    return std::string(columnView(column));
}

std::string_view SqliteStatement::columnView(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

// SQLite gives no text for a null column, and none for an empty blob or when it runs out of
// memory: only the first is null.
std::optional<std::string_view> SqliteStatement::columnTextIfAny(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (text)
        return std::string_view(text, size_t(sqlite3_column_bytes(stmt_, column)));
    if (columnIsNull(column))
        return std::nullopt;
    return std::string_view();
}

// The interface's own reading, with SQLite called straight for each column and the reading of
// each column inlined into the row's loop.
[[gnu::flatten]] void SqliteStatement::readRow(const std::vector<FieldDef>& fields, int first, std::vector<Value>& values) const
{
    readColumns(*this, fields, first, values);
}

Bytes SqliteStatement::columnBytes(int column) const
{
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    return data ? Bytes(data, data + sqlite3_column_bytes(stmt_, column)) : Bytes();
}

std::optional<std::pair<std::string, std::string>> SqliteStatement::columnOrigin(int column) const
{
    const char* table = sqlite3_column_table_name(stmt_, column);
    const char* origin = sqlite3_column_origin_name(stmt_, column);
    if (!table || !origin)
        return std::nullopt;
    return std::pair{std::string(table), std::string(origin)};
}

// Found in a table of the statement's own, made at its first look-up: SQLite looks a name up
// through the parameters before it, which for a statement of hundreds of them costs each a pass.
int SqliteStatement::parameterIndex(const std::string& name) const
{
    if (!parametersRead_) {
        for (int position = 1; position <= int(texts_.size()); ++position)
            if (const char* named = sqlite3_bind_parameter_name(stmt_, position); named && named[0] == ':')
                parameters_.emplace(named + 1, position); // a name used again keeps its first position
        parametersRead_ = true;
    }
    const auto found = parameters_.find(name);
    return found == parameters_.end() ? 0 : found->second;
}

Value::Kind SqliteStatement::storedKind(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return Value::Kind::Integer;
    case SQLITE_FLOAT:
        return Value::Kind::Float;
    case SQLITE_TEXT:
        return Value::Kind::Text;
    case SQLITE_BLOB:
        return Value::Kind::Bytes;
    default:
        return Value::Kind::Null;
    }
}

} // namespace tamdesk::db
