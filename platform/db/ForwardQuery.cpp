#include "db/ForwardQuery.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/QueryColumns.h"
#include "db/SqlNames.h"
#include "db/SqliteStatement.h"

namespace tamdesk::db {

namespace {

// A query read forward only, straight from its statement, may also be read inside a write
// transaction that has written nothing yet (a writer checking what it will write): it sees just
// what the transaction will write over, and the transaction's first write ends it.
void requireNothingWritten(Connection& connection)
{
    if (connection.levels().inWriteTransaction() && connection.levels().wroteTables())
        throw EDBEngineError(ErrorCode::InvalidRequest, "A query is read before its transaction writes; open it "
                                                        "before the first write.");
}

// A computed column's value read ahead, as the statement would have read it with the column's type
// known: an integer among real numbers as a real number, a number or bytes among text as SQLite's
// text of it.
Value readAs(FieldType type, Value stored, const std::string& numberText)
{
    if (stored.isNull())
        return stored;
    if (type == FieldType::Float)
        return Value(stored.toDouble());
    if (type != FieldType::String || stored.kind() == Value::Kind::Text)
        return stored;
    if (stored.kind() == Value::Kind::Bytes) {
        const Bytes bytes = stored.toBytes();
        return Value(std::string(bytes.begin(), bytes.end()));
    }
    return Value(numberText);
}

} // namespace

ForwardQuery::ForwardQuery(Database& db, const std::string& sql, const std::map<std::string, Value>& params)
{
    auto& connection = db.connection();
    const std::string query = connection.singleStatement(sql);
    requireNothingWritten(connection);
    read_ = connection.reads().openForward(query);
    statement_.emplace(read_->statement);
    bindParameters(*statement_, params);
    pending_ = statement_->step();
    const auto& prepared = statement_->prepared();
    for (int c = 0; c < statement_->columnCount(); ++c) {
        bool fromField = false;
        fields_.push_back(resultField(db, prepared, c, fromField));
        computed_.push_back(!fromField);
    }
    typeByReadingAhead(connection, query, params);
    info_ = resultInfo("query", fields_, "", "", connection.dialect());
    if (!pending_ && ahead_.empty())
        finish();
}

ForwardQuery::~ForwardQuery() = default;

// Reads rows ahead, and holds them, until each computed column is settled or the result ends (at
// most RowsReadAhead of them); the row it stops on stays in the statement. A result still not
// settled is read once more, in the snapshot the statement holds since its first step (the same
// rows), for the types of its unsettled columns alone. A line comment that ends the query ends
// before the closing parenthesis.
void ForwardQuery::typeByReadingAhead(Connection& connection, const std::string& query,
                                      const std::map<std::string, Value>& params)
{
    const auto& statement = dynamic_cast<const SqliteStatement&>(statement_->prepared());
    std::vector<StoredKinds> kinds(fields_.size());
    const auto settled = [&] {
        for (size_t c = 0; c < fields_.size(); ++c)
            if (computed_[c] && !kinds[c].settled())
                return false;
        return true;
    };
    while (pending_) {
        for (size_t c = 0; c < fields_.size(); ++c)
            if (computed_[c])
                kinds[c].add(statement.storedKind(int(c)));
        if (settled() || ahead_.size() == RowsReadAhead)
            break;
        ahead_.push_back(holdRow(statement));
        pending_ = statement_->step();
    }
    for (size_t c = 0; c < fields_.size(); ++c)
        if (computed_[c])
            fields_[c].type = kinds[c].type();
    if (!pending_ || settled())
        return;
    std::vector<bool> known(fields_.size());
    std::string columns;
    for (size_t c = 0; c < fields_.size(); ++c) {
        known[c] = !computed_[c] || kinds[c].settled();
        columns += ", " + quotedName("c" + std::to_string(c));
    }
    db::typeComputedColumns(connection, "WITH __rows (" + columns.substr(2) + ") AS (" + query + "\n) ", "__rows",
                            params, known, std::vector<std::string>(fields_.size()), fields_);
}

ForwardQuery::HeldRow ForwardQuery::holdRow(const SqliteStatement& statement) const
{
    HeldRow row;
    row.values.resize(fields_.size());
    row.numberTexts.resize(fields_.size());
    for (size_t c = 0; c < fields_.size(); ++c) {
        const int column = int(c);
        if (!computed_[c]) {
            row.values[c] = statement_->column(column, fields_[c].type);
            continue;
        }
        // Its kind first: reading a value as another kind converts it.
        switch (statement.storedKind(column)) {
        case Value::Kind::Integer:
            row.values[c] = Value(statement.columnInt(column));
            row.numberTexts[c] = statement.columnText(column);
            break;
        case Value::Kind::Float:
            row.values[c] = Value(statement.columnDouble(column));
            row.numberTexts[c] = statement.columnText(column);
            break;
        case Value::Kind::Text:
            row.values[c] = Value(statement.columnText(column));
            break;
        case Value::Kind::Bytes:
            row.values[c] = Value(statement.columnBytes(column));
            break;
        default:
            break;
        }
    }
    return row;
}

bool ForwardQuery::next(Row& row)
{
    if (read_ && read_->cut)
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "The query was read forward only and a write on its connection ended it; read it to "
                             "its end before writing.");
    if (!ahead_.empty()) {
        HeldRow& held = ahead_.front();
        row.id = ++rowsRead_;
        row.values = std::move(held.values);
        for (size_t c = 0; c < fields_.size(); ++c)
            if (computed_[c])
                row.values[c] = readAs(fields_[c].type, std::move(row.values[c]), held.numberTexts[c]);
        ahead_.pop_front();
        if (ahead_.empty() && !pending_)
            finish();
        return true;
    }
    if (!pending_)
        return false;
    row.id = ++rowsRead_;
    row.values.resize(fields_.size());
    for (size_t c = 0; c < fields_.size(); ++c)
        statement_->read(int(c), fields_[c].type, row.values[c]);
    pending_ = statement_->step();
    if (!pending_)
        finish();
    return true;
}

// The last row was read: the statement is reset at once, ending its read snapshot.
void ForwardQuery::finish()
{
    statement_.reset();
    read_.reset();
}

} // namespace tamdesk::db
