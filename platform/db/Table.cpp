#include "db/Table.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "db/SqlDialect.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "core/Text.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

namespace tamdesk::db {

namespace {

Row readRow(const Statement& stmt, const TableDef& def)
{
    Row row;
    row.id = stmt.columnInt(0);
    stmt.readRow(def.fields, 1, row.values);
    return row;
}

// Names a table to its connection as one whose rows a read is handing out, while the read lasts.
class RowsBeingRead {
public:
    RowsBeingRead(Connection& connection, std::string table) : connection_(connection), table_(std::move(table))
    {
        connection_.reads().startReadingRows(table_);
    }
    ~RowsBeingRead() { connection_.reads().stopReadingRows(table_); }
    RowsBeingRead(const RowsBeingRead&) = delete;
    RowsBeingRead& operator=(const RowsBeingRead&) = delete;

private:
    Connection& connection_;
    std::string table_;
};

// Whether `value` is already as `def` stores it, told without a call per kind: blank, of the kind the
// field's type is stored as, an integer in its range, text in ASCII within the field's size. The
// rows a posting writes are almost always so; storedValue() converts or refuses the others.
bool storedAsIs(const FieldDef& def, const Value& value)
{
    if (value.isNull())
        return true;
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::FormattedMemo: {
        const std::string* text = value.text();
        return text && (def.type != FieldType::String || def.size <= 0 || text->size() <= size_t(def.size))
               && isAscii(*text);
    }
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Smallint: {
        const std::int64_t* integer = value.integer();
        if (!integer)
            return false;
        const std::int64_t v = *integer;
        return def.type == FieldType::Smallint
                   ? v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max()
                   : v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    }
    case FieldType::Float:
        return value.kind() == Value::Kind::Float;
    case FieldType::Money:
        return value.kind() == Value::Kind::Money;
    case FieldType::Date:
        return value.kind() == Value::Kind::Date;
    case FieldType::Time:
        return value.kind() == Value::Kind::Time;
    case FieldType::Logical:
        return value.kind() == Value::Kind::Logical;
    case FieldType::Bytes:
        break;
    }
    return false;
}

} // namespace

const Value& storedValue(const FieldDef& def, const Value& value, Value& converted)
{
    if (storedAsIs(def, value))
        return value;
    // Only a value of another kind, or one to cut or normalise, is converted.
    const auto as = [&](Value::Kind kind, auto convert) -> const Value& {
        if (value.kind() == kind)
            return value;
        converted = Value(convert());
        return converted;
    };
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::FormattedMemo: {
        const bool cut = def.type == FieldType::String && def.size > 0;
        const std::string* text = value.text();
        std::string made;
        if (!text)
            text = &(made = value.toText());
        converted = Value(cut ? cutToCharacters(*text, size_t(def.size)) : normalizedNfc(*text));
        return converted;
    }
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Smallint: {
        const auto v = value.toInt();
        const bool small = def.type == FieldType::Smallint;
        const std::int64_t low = small ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
        const std::int64_t high = small ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
        if (v < low || v > high)
            throw EDBEngineError(ErrorCode::ValueOutOfRange, "The value " + std::to_string(v) + " is out of range.");
        return as(Value::Kind::Integer, [v] { return v; });
    }
    case FieldType::Float:
        return as(Value::Kind::Float, [&] { return value.toDouble(); });
    case FieldType::Money:
        return as(Value::Kind::Money, [&] { return value.toMoney(); });
    case FieldType::Date:
        return as(Value::Kind::Date, [&] { return value.toDate(); });
    case FieldType::Time:
        return as(Value::Kind::Time, [&] { return value.toTime(); });
    case FieldType::Logical:
        return as(Value::Kind::Logical, [&] { return value.toBool(); });
    case FieldType::Bytes: {
        auto bytes = value.toBytes();
        if (def.size > 0 && bytes.size() > size_t(def.size))
            throw EDBEngineError(ErrorCode::ValueOutOfRange, "The value has " + std::to_string(bytes.size())
                                                                 + " bytes, more than " + std::to_string(def.size) + ".");
        converted = Value(std::move(bytes));
        return converted;
    }
    }
    return value;
}

Value storedValue(const FieldDef& def, const Value& value)
{
    Value converted;
    const Value& stored = storedValue(def, value, converted);
    return &stored == &value ? value : std::move(converted);
}

namespace {

// The reads whose shape alone (the fields read, or the field) would not tell them apart.
enum class KeptRead { ById, First, Highest };

// The statement of a table's read or update, its text kept on this thread by what it is made of: the
// table's look-ups (TableLookups::serial, made from its definition, name and storage, and never
// another's) and `shape` (the fields read or written); `make` makes the text the first time. The same
// few come back posting after posting, each through a new Table; the text of a definition since
// replaced is never asked for again, and the lot is dropped once it holds a few hundred. The kept
// text goes to the connection alone, which keeps a copy (and its address only as a hint checked
// against the copy): no caller holds it when a later call drops the lot, and it is made before the
// lot can be dropped, whatever `make` asks for.
template <typename Make, typename... Shape>
Statement keptStatement(Connection& connection, const TableInfo& table, const Make& make, const Shape&... shape)
{
    thread_local std::map<std::tuple<std::uint64_t, Shape...>, std::string, std::less<>> texts;
    auto kept = texts.find(std::tie(table.lookups->serial, shape...));
    if (kept == texts.end()) {
        std::string text = make();
        if (texts.size() >= 500)
            texts.clear();
        kept = texts.emplace(std::tuple{table.lookups->serial, shape...}, std::move(text)).first;
    }
    return connection.prepare(kept->second);
}

} // namespace

Table::Table(Database& db, std::string_view name) : Table(db, db.catalogue().info(name)) {}

Table::Table(Database& db, std::shared_ptr<const TableInfo> info)
    : db_(db), info_(std::move(info)), keyFields_(info_->lookups->keyFields)
{
    for (size_t i = 0; i < keyFields_.size(); ++i)
        if (keyFields_[i] < 0)
            (void)info_->fieldIndex(info_->definition.primaryKey[i]); // FieldNotFound, naming it
}

Table::~Table() = default;

std::string Table::context(int field) const
{
    std::string text = "Table: " + info_->definition.name;
    if (field >= 0)
        text += ", field: " + info_->definition.fields[size_t(field)].name;
    return text + ".";
}

Value Table::normalised(int field, const Value& value) const
{
    Value converted;
    const Value& stored = normalised(field, value, converted);
    return &stored == &value ? value : std::move(converted);
}

Value Table::normalised(int field, Value&& value) const
{
    Value converted;
    const Value& stored = normalised(field, value, converted);
    return &stored == &value ? std::move(value) : std::move(converted);
}

const Value& Table::normalised(int field, const Value& value, Value& converted) const
{
    const FieldDef& def = info_->definition.fields.at(size_t(field));
    if (storedAsIs(def, value)) // most values: nothing to convert, nothing to refuse
        return value;
    try {
        return storedValue(def, value, converted);
    } catch (const EDBEngineError& e) {
        throw e.with(ErrorCode::ValueOutOfRange, "Invalid value. " + context(field));
    }
}

void Table::checkRequired(int field, const Value& value) const
{
    const auto& def = info_->definition.fields[size_t(field)];
    if (def.required && def.type != FieldType::AutoInc && (value.isNull() || (value.text() && value.text()->empty())))
        throw EDBEngineError(ErrorCode::RequiredField, "Field value required. " + context(field));
}

// The database's own, made once as it opened: a posting writes through table after table.
const std::filesystem::path& Table::lockFile() const
{
    return db_.openLockFile().path();
}

bool Table::holdsTableWrite() const
{
    return info_->isPrivate()
           || LockManager::instance().holdsTableWrite(lockFile(), std::uint32_t(info_->tableNo), db_.owner().id());
}

void Table::checkWriteLock(std::int64_t id) const
{
    if (!holdsTableWrite())
        checkRecordLock(id);
}

void Table::checkNotBeingRead() const
{
    if (db_.connection().reads().readingRows(info_->qualified))
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "The table's rows are being read one at a time; write them once the read is over. "
                                 + context(-1));
}

void Table::checkRecordLock(std::int64_t id) const
{
    if (!LockManager::instance().holdsRecord(lockFile(), std::uint32_t(info_->tableNo), id, db_.owner().id()))
        throw EDBEngineError(ErrorCode::LockNotHeld, "The record is written without its lock. " + context(-1));
}

std::int64_t Table::insert(const std::vector<Value>& values)
{
    return insertRow(values, Checks::All);
}

CheckedRow Table::checked(std::vector<Value> values) const
{
    const auto& fields = info_->definition.fields;
    if (values.size() > fields.size())
        throw EDBEngineError(ErrorCode::InvalidRequest, "Too many values. " + context(-1));
    values.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!storedAsIs(fields[i], values[i])) {
            Value converted;
            if (&normalised(int(i), values[i], converted) == &converted)
                values[i] = std::move(converted);
        }
        checkRequired(int(i), values[i]);
    }
    return CheckedRow(info_->lookups->serial, std::move(values));
}

// The serial is the definition's: a row checked against the table's definition before it was made
// again with other fields is stale, and goes through every check as insert(values) does.
template <typename Insert>
auto Table::insertChecked(const CheckedRow& row, const Insert& insert)
{
    if (row.definition_ != info_->lookups->serial)
        return insert(checked(row.values_));
    return insert(row);
}

std::int64_t Table::insert(const CheckedRow& row)
{
    return insertChecked(row, [this](const CheckedRow& current) { return insertRow(current.values_, Checks::None); });
}

std::optional<std::int64_t> Table::insertUnlessTaken(const CheckedRow& row)
{
    return insertChecked(row, [this](const CheckedRow& current) -> std::optional<std::int64_t> {
        return insertUnlessTaken(current.values_, Checks::None);
    });
}

std::optional<std::int64_t> Table::insertUnlessTaken(const std::vector<Value>& values)
{
    return insertUnlessTaken(values, Checks::All);
}

std::optional<std::int64_t> Table::insertUnlessTaken(const std::vector<Value>& values, Checks checks)
{
    // A refused statement ends a server's transaction unless a level of its own holds it. SQLite
    // undoes the refused insert alone and goes on; a level there would copy every page the insert
    // touches.
    std::optional<Transaction> level;
    if (info_->dialect->refusalEndsTransaction())
        level.emplace(db_);
    std::int64_t id = 0;
    try {
        id = insertRow(values, checks);
    } catch (const EDBEngineError& error) {
        if (!error.is(ErrorCode::KeyViolation))
            throw;
        return std::nullopt;
    }
    if (level)
        level->commit();
    return id;
}

std::int64_t Table::insertStored(const std::vector<Value>& values)
{
    return insertRow(values, Checks::Required);
}

std::int64_t Table::insertRow(const std::vector<Value>& values, Checks checks)
{
    const auto& def = info_->definition;
    if (values.size() > def.fields.size())
        throw EDBEngineError(ErrorCode::InvalidRequest, "Too many values. " + context(-1));
    auto& connection = db_.connection();
    auto stmt = connection.prepare(info_->insertSql());
    int folds = int(def.fields.size());
    const Value blank;
    // A checked row holds a value per field, each as it is stored: bound as it stands.
    const auto& dialect = *info_->dialect;
    if (checks == Checks::None && !dialect.foldsColumns())
        stmt.bindAllUnchanged(values);
    for (size_t i = 0; checks == Checks::None && dialect.foldsColumns() && i < values.size(); ++i) {
        stmt.bindUnchanged(int(i) + 1, values[i]);
        if (dialect.foldsColumn(def.fields[i]))
            stmt.bind(++folds, foldedValue(values[i]));
    }
    // The caller's values outlive the run: only a converted one is copied into the statement.
    const auto bindField = [&](size_t i, const Value& value, bool converted) {
        checkRequired(int(i), value);
        if (converted)
            stmt.bind(int(i) + 1, value);
        else
            stmt.bindUnchanged(int(i) + 1, value);
        if (dialect.foldsColumn(def.fields[i]))
            stmt.bind(++folds, foldedValue(value));
    };
    for (size_t i = 0; checks != Checks::None && i < def.fields.size(); ++i) {
        const Value& given = i < values.size() ? values[i] : blank;
        if (checks == Checks::Required || storedAsIs(def.fields[i], given)) { // most values
            bindField(i, given, false);
            continue;
        }
        Value converted;
        const Value& stored = normalised(int(i), given, converted);
        bindField(i, stored, &stored == &converted);
    }
    const auto key = blankKey(values);
    const bool shared = !info_->isPrivate();
    checkNotBeingRead();
    connection.levels().writeTo(shared);
    // SQL unique indexes let rows with a blank key field repeat; a key is a key even when blank.
    // The check and the insert in one write.
    // On a server, a shared write outside any transaction is a transaction of its own, so that it
    // waits for the schema's writer as every write on SQLite waits for the file's.
    const bool ownLevel = key || (shared && info_->dialect->lonelyWriteIsTransaction() && connection.levels().depth() == 0);
    if (!ownLevel)
        return run(stmt);
    const auto level = connection.levels().begin(shared ? TransactionWrites::SharedFile : TransactionWrites::PrivateTables);
    try {
        if (key && readByKey(*key))
            throw EDBEngineError(ErrorCode::KeyViolation, "Key violation. " + context(-1));
        const auto id = run(stmt);
        connection.levels().commit(level);
        return id;
    } catch (...) {
        connection.levels().rollback(level);
        throw;
    }
}

std::int64_t Table::run(Statement& stmt)
{
    auto& connection = db_.connection();
    try {
        // The server returns the new identity as a row; SQLite keeps it for the connection.
        if (info_->dialect->returnsInsertedId())
            return stmt.step() ? stmt.columnInt(0) : 0;
        stmt.run();
    } catch (const EDBEngineError& e) {
        // The table named after a lost connection tells the user nothing to do.
        if (e.is(ErrorCode::ConnectionLost))
            throw;
        throw e.with(ErrorCode(e.errorCode()), e.last().message + " " + context(-1));
    }
    return connection.lastInsertId();
}

std::optional<std::vector<Value>> Table::blankKey(const std::vector<Value>& values) const
{
    const auto blank = [&values](int field) { return size_t(field) >= values.size() || values[size_t(field)].isNull(); };
    if (std::none_of(keyFields_.begin(), keyFields_.end(), blank))
        return std::nullopt;
    // An AutoInc field left empty takes a number above every row's: no row can hold the key.
    const auto& fields = info_->definition.fields;
    if (std::any_of(keyFields_.begin(), keyFields_.end(),
                    [&](int field) { return blank(field) && fields[size_t(field)].type == FieldType::AutoInc; }))
        return std::nullopt;
    std::vector<Value> key;
    for (const int field : keyFields_)
        key.push_back(blank(field) ? Value() : values[size_t(field)]);
    return key;
}

void Table::update(std::int64_t id, const FieldChanges& changes)
{
    checkWriteLock(id);
    if (changes.empty())
        return;
    auto stmt = keptStatement(
        db_.connection(), *info_,
        [&] {
            return "UPDATE " + info_->qualified + " SET " + assignmentsOf(changes) + " WHERE " + column(IdentityField)
                + " = ?";
        },
        changedFields(changes));
    stmt.bind(bindChanges(changes, stmt) + 1, Value(id));
    if (write(stmt) == 0)
        throw EDBEngineError(ErrorCode::RecordChanged, "The record was deleted by another user. " + context(-1));
}

void Table::updateAll(const FieldChanges& changes)
{
    if (!holdsTableWrite())
        throw EDBEngineError(ErrorCode::LockNotHeld, "The table is written without its write lock. " + context(-1));
    if (changes.empty())
        return;
    auto stmt = db_.connection().prepare("UPDATE " + info_->qualified + " SET " + assignmentsOf(changes));
    bindChanges(changes, stmt);
    write(stmt);
}

std::vector<int> Table::changedFields(const FieldChanges& changes)
{
    std::vector<int> fields;
    fields.reserve(changes.size());
    for (const auto& change : changes)
        fields.push_back(change.first);
    return fields;
}

std::string Table::assignmentsOf(const FieldChanges& changes) const
{
    std::string assignments;
    const auto assign = [&](const std::string& column) {
        assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
    };
    for (const auto& change : changes) {
        const auto& def = info_->definition.fields.at(size_t(change.first));
        assign(column(change.first));
        if (info_->dialect->foldsColumn(def))
            assign(foldColumn(def.name));
    }
    return assignments;
}

int Table::bindChanges(const FieldChanges& changes, Statement& stmt) const
{
    int position = 0;
    for (const auto& [field, value] : changes) {
        const auto& def = info_->definition.fields.at(size_t(field));
        Value converted;
        const Value& stored = normalised(field, value, converted);
        checkRequired(field, stored);
        // The caller's own value stays where it is until the statement has run.
        if (&stored == &converted)
            stmt.bind(++position, stored);
        else
            stmt.bindUnchanged(++position, stored);
        if (info_->dialect->foldsColumn(def))
            stmt.bind(++position, foldedValue(stored));
    }
    return position;
}

void Table::remove(std::int64_t id)
{
    removeRows({id});
}

void Table::removeRows(const std::vector<std::int64_t>& ids, const std::function<void()>& afterEachRow)
{
    const bool tableHeld = holdsTableWrite();
    auto stmt = db_.connection().prepare("DELETE FROM " + info_->qualified + " WHERE " + column(IdentityField)
                                         + " = ?");
    for (const std::int64_t id : ids) {
        if (!tableHeld)
            checkRecordLock(id);
        stmt.bind(1, Value(id));
        if (write(stmt) == 0)
            throw EDBEngineError(ErrorCode::RecordChanged, "The record was deleted by another user. " + context(-1));
        stmt.prepared().reset();
        if (afterEachRow)
            afterEachRow();
    }
}

// A write of one statement. On a server, a shared write outside any transaction is a transaction
// of its own, so that it waits for the schema's writer as every write on SQLite waits for the file's.
std::int64_t Table::write(Statement& stmt)
{
    auto& connection = db_.connection();
    const bool shared = !info_->isPrivate();
    checkNotBeingRead();
    connection.levels().writeTo(shared);
    const auto attempt = [&] {
        try {
            return stmt.run();
        } catch (const EDBEngineError& e) {
            if (e.is(ErrorCode::ConnectionLost))
                throw;
            throw e.with(ErrorCode(e.errorCode()), e.last().message + " " + context(-1));
        }
    };
    if (!info_->dialect->lonelyWriteIsTransaction() || connection.levels().depth() > 0 || !shared)
        return attempt();
    const auto level = connection.levels().begin(TransactionWrites::SharedFile);
    try {
        const auto changed = attempt();
        connection.levels().commit(level);
        return changed;
    } catch (...) {
        connection.levels().rollback(level);
        throw;
    }
}

std::optional<Row> Table::readById(std::int64_t id)
{
    auto stmt = db_.connection().prepare("SELECT " + info_->rowColumns() + " FROM " + info_->qualified
                                         + " WHERE " + column(IdentityField) + " = ?");
    stmt.bind(1, Value(id));
    if (!stmt.step())
        return std::nullopt;
    return readRow(stmt, info_->definition);
}

std::optional<Row> Table::first()
{
    auto stmt = db_.connection().prepare("SELECT " + info_->rowColumns() + " FROM " + info_->qualified + " ORDER BY "
                                         + column(IdentityField) + " LIMIT 1");
    if (!stmt.step())
        return std::nullopt;
    return readRow(stmt, info_->definition);
}

std::optional<std::vector<Value>> Table::readById(std::int64_t id, const std::vector<int>& fields)
{
    auto stmt = keptStatement(
        db_.connection(), *info_,
        [&] {
            return "SELECT " + columnsOf(fields) + " FROM " + info_->qualified + " WHERE " + column(IdentityField)
                + " = ?";
        },
        KeptRead::ById, fields);
    stmt.bind(1, Value(id));
    return firstRowOf(stmt, fields);
}

std::optional<std::vector<Value>> Table::first(const std::vector<int>& fields)
{
    auto stmt = keptStatement(
        db_.connection(), *info_,
        [&] {
            return "SELECT " + columnsOf(fields) + " FROM " + info_->qualified + " ORDER BY " + column(IdentityField)
                + " LIMIT 1";
        },
        KeptRead::First, fields);
    return firstRowOf(stmt, fields);
}

std::optional<std::vector<Value>> Table::firstRowOf(Statement& stmt, const std::vector<int>& fields) const
{
    if (!stmt.step())
        return std::nullopt;
    std::vector<Value> row;
    readFields(stmt, fields, row);
    return row;
}

const std::string& Table::column(int field) const
{
    static const std::string identity = quotedName(IdentityColumn);
    return field == IdentityField ? identity : info_->lookups->columns.at(size_t(field));
}

std::string Table::columnsOf(const std::vector<int>& fields) const
{
    std::string columns;
    for (const int field : fields)
        columns.append(columns.empty() ? "" : ", ").append(column(field));
    return columns;
}

void Table::readFields(const Statement& stmt, const std::vector<int>& fields, std::vector<Value>& row) const
{
    const auto& def = info_->definition;
    row.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == IdentityField)
            row[i] = Value(stmt.columnInt(int(i)));
        else
            stmt.read(int(i), def.fields.at(size_t(fields[i])).type, row[i]);
    }
}

Value Table::highest(std::string_view field)
{
    const int position = fieldIndex(field);
    const auto& def = info_->definition.fields[size_t(position)];
    auto stmt = keptStatement(
        db_.connection(), *info_, [&] { return "SELECT max(" + column(position) + ") FROM " + info_->qualified; },
        KeptRead::Highest, position);
    return stmt.step() ? stmt.column(0, def.type) : Value();
}

void Table::checkWholeKey(const std::vector<Value>& key) const
{
    if (info_->definition.primaryKey.empty() || key.size() != keyFields_.size())
        throw EDBEngineError(ErrorCode::InvalidRequest, "A key of " + std::to_string(keyFields_.size())
                                                            + " values is needed. " + context(-1));
}

std::optional<Row> Table::readByKey(const std::vector<Value>& key)
{
    checkWholeKey(key);
    auto stmt = keyedSelect(key, {});
    bindKey(stmt, key);
    if (!stmt.step())
        return std::nullopt;
    return readRow(stmt, info_->definition);
}

std::optional<std::int64_t> Table::idByKey(const std::vector<Value>& key)
{
    static const std::vector<int> identity{IdentityField};
    const auto row = readByKey(key, identity);
    if (!row)
        return std::nullopt;
    return row->front().toInt();
}

std::optional<std::vector<Value>> Table::readByKey(const std::vector<Value>& key, const std::vector<int>& fields)
{
    checkWholeKey(key);
    auto stmt = keyedSelect(key, fields);
    bindKey(stmt, key);
    return firstRowOf(stmt, fields);
}

std::vector<std::vector<Value>> Table::readByKeyPrefix(const std::vector<Value>& prefix, const std::vector<int>& fields)
{
    std::vector<std::vector<Value>> rows;
    forEachByKeyPrefix(prefix, fields, [&](std::vector<Value>& row) { rows.push_back(std::move(row)); });
    return rows;
}

void Table::forEachByKeyPrefix(const std::vector<Value>& prefix, const std::vector<int>& fields,
                               const std::function<void(std::vector<Value>&)>& each)
{
    if (prefix.size() > keyFields_.size())
        throw EDBEngineError(ErrorCode::InvalidRequest, "At most " + std::to_string(keyFields_.size())
                                                            + " key values can be given. " + context(-1));
    if (fields.empty())
        throw EDBEngineError(ErrorCode::InvalidRequest, "No field to read. " + context(-1));
    auto stmt = keyedSelect(prefix, fields);
    bindKey(stmt, prefix);
    handOutRows(stmt, fields, each);
}

void Table::handOutRows(Statement& stmt, const std::vector<int>& fields,
                        const std::function<void(std::vector<Value>&)>& each)
{
    const RowsBeingRead reading(db_.connection(), info_->qualified);
    std::vector<Value> row;
    while (stmt.step()) {
        readFields(stmt, fields, row); // sized again after a row kept
        each(row);
    }
}

void Table::forEachWithin(const std::vector<int>& equal, const std::vector<Value>& values, int within,
                          const Value& from, const Value& to, const std::vector<int>& fields,
                          const std::function<void(std::vector<Value>&)>& each)
{
    forEachWithin(equal, values, within, {{from, to}}, fields, each);
}

// The text is kept per definition, fields compared and fields read (keptStatement): a cheque run reads
// range after range of the same shape.
void Table::forEachWithin(const std::vector<int>& equal, const std::vector<Value>& values, int within,
                          const std::vector<std::pair<Value, Value>>& ranges, const std::vector<int>& fields,
                          const std::function<void(std::vector<Value>&)>& each)
{
    if (equal.size() != values.size())
        throw EDBEngineError(ErrorCode::InvalidRequest, "A value is needed for each field compared. " + context(-1));
    std::vector<Value> binds; // as their fields store them, bound again for each range
    binds.reserve(equal.size());
    for (size_t i = 0; i < equal.size(); ++i)
        binds.push_back(normalised(equal[i], values[i]));
    const auto select = [&] {
        std::string where;
        for (const int field : equal)
            where += column(field) + " = ? AND ";
        where += column(within) + " >= ? AND " + column(within) + " <= ?";
        return "SELECT " + columnsOf(fields) + " FROM " + info_->qualified + " WHERE " + where;
    };
    auto stmt = keptStatement(db_.connection(), *info_, select, equal, within, fields);
    const int fromPosition = int(binds.size()) + 1;
    for (const auto& [from, to] : ranges) {
        // A reset forgets the values bound; these outlive the run.
        stmt.bindAllUnchanged(binds);
        stmt.bindUnchanged(fromPosition, from);
        stmt.bindUnchanged(fromPosition + 1, to);
        handOutRows(stmt, fields, each);
        stmt.prepared().reset();
    }
}

// A blank key field is matched as blank; the others by equality, which every storage seeks on.
// The text for values without a blank is made once per definition, number of values and fields
// read (keptStatement): a run reads key after key.
Statement Table::keyedSelect(const std::vector<Value>& key, const std::vector<int>& fields)
{
    // A value is blank as its field stores it exactly when it is blank as given.
    const bool blank = std::any_of(key.begin(), key.end(), [](const Value& value) { return value.isNull(); });
    const auto sql = [&] {
        std::string where;
        for (size_t i = 0; i < key.size(); ++i)
            where += (where.empty() ? "" : " AND ") + column(keyFields_[i]) + (key[i].isNull() ? " IS NULL" : " = ?");
        std::string order;
        for (size_t i = key.size(); i < keyFields_.size(); ++i)
            order += (order.empty() ? " ORDER BY " : ", ") + column(keyFields_[i])
                + info_->dialect->keyDirection(false);
        return "SELECT " + (fields.empty() ? info_->rowColumns() : columnsOf(fields)) + " FROM " + info_->qualified
            + (where.empty() ? "" : " WHERE " + where) + order;
    };
    if (blank)
        return db_.connection().prepare(sql());
    return keptStatement(db_.connection(), *info_, sql, key.size(), fields);
}

void Table::bindKey(Statement& stmt, const std::vector<Value>& key) const
{
    int position = 0;
    for (size_t i = 0; i < key.size(); ++i) {
        Value converted;
        const Value& stored = normalised(keyFields_[i], key[i], converted);
        if (!stored.isNull())
            stmt.bind(++position, stored); // copied: a caller may change its key while rows are handed out
    }
}

} // namespace tamdesk::db
