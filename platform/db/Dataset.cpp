#include "db/Dataset.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/KeysetQuery.h"
#include "db/SqlNames.h"
#include "db/Table.h"
#include "db/Text.h"

#include <algorithm>
#include <map>

namespace tamdesk::db {

namespace {

// The first window after an open or a seek holds the rows in view; later ones double up to the
// largest, so a seek costs few row look-ups and a scan few statements.
constexpr int FirstWindow = 16;
constexpr int LargestWindow = 256;

std::vector<std::string> splitNames(const std::string& names)
{
    std::vector<std::string> list;
    size_t start = 0;
    while (start <= names.size()) {
        const auto end = std::min(names.find(';', start), names.size());
        if (end > start)
            list.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

[[noreturn]] void invalid(const std::string& message)
{
    throw EDBEngineError(ErrorCode::InvalidRequest, message);
}

FieldType typeOfStorage(int sqliteType)
{
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return FieldType::Integer;
    case SQLITE_FLOAT:
        return FieldType::Float;
    case SQLITE_BLOB:
        return FieldType::Bytes;
    default:
        return FieldType::String;
    }
}

bool textMatches(const Value& stored, const Value& wanted, LocateOptions options)
{
    if (stored.kind() != Value::Kind::Text || wanted.isNull())
        return stored == wanted;
    std::string have = stored.toText();
    const std::string want = normalizedNfc(wanted.toText());
    if (options.partialKey)
        have = cutToCharacters(have, size_t(QString::fromStdString(want).toUcs4().size()));
    return options.caseInsensitive ? compareCaseInsensitive(have, want) == 0 : have == want;
}

} // namespace

struct Dataset::Impl {
    // Set-up.
    std::string tableName;
    std::string indexName;
    std::string sql;
    std::map<std::string, Value> params;
    std::vector<std::pair<std::string, FieldFactory>> fieldClasses;
    std::vector<std::pair<FieldSpec, Field::Lookup>> extraFields;
    std::optional<std::vector<Value>> rangeStart, rangeEnd;
    bool filtered = false;
    bool exclusive = false;
    DataSource* master = nullptr;
    std::vector<std::string> masterFields;
    QMetaObject::Connection masterConnection;
    std::vector<Value> masterValues;
    std::vector<DataSource*> sources;

    // Open state.
    std::unique_ptr<Table> table;            // table mode
    std::unique_ptr<KeysetQuery> keyset;     // table mode
    std::vector<FieldDef> queryFields;       // query mode
    std::vector<Row> queryRows;              // query mode: the whole (read-only) result
    std::vector<Row> window;                 // table mode: rows around the current one
    int position = -1;                       // in window (table) or queryRows (query)
    int nextWindow = FirstWindow;
    int lastDirection = 0;
    const Row* candidate = nullptr;          // a row under the filter's test
    std::vector<Value> buffer, original;     // edit and insert states
    std::int64_t editId = 0;
    std::vector<Value> calculated;           // calculated and lookup fields
    bool calculating = false;
    bool useLocked = false;
    bool masterEmpty = false;

    bool queryMode() const { return !sql.empty(); }
    int dataCount() const { return int(table ? table->definition().fields.size() : queryFields.size()); }
    std::vector<Row>& rows() { return queryMode() ? queryRows : window; }
    const Row* current() const
    {
        const auto& list = queryMode() ? queryRows : window;
        return position >= 0 && position < int(list.size()) ? &list[size_t(position)] : nullptr;
    }
    int windowSize(int direction)
    {
        nextWindow = direction == lastDirection ? std::min(nextWindow * 2, LargestWindow) : FirstWindow;
        lastDirection = direction;
        return nextWindow;
    }
    void resetWindowSize() { lastDirection = 0; }
};

Dataset::Dataset(Database& db) : db_(db), d_(std::make_unique<Impl>()) {}

Dataset::~Dataset()
{
    try {
        close();
    } catch (...) {
        // Closing during destruction must not throw; the owner releases what is left.
    }
    QObject::disconnect(d_->masterConnection);
    for (auto* source : d_->sources)
        source->dataset_ = nullptr;
}

void DataSource::setDataset(Dataset* dataset)
{
    if (dataset_)
        std::erase(dataset_->d_->sources, this);
    dataset_ = dataset;
    if (dataset_)
        dataset_->d_->sources.push_back(this);
}

// ---- set-up -----------------------------------------------------------------------------------

namespace {
void requireClosed(bool open)
{
    if (open)
        invalid("Close the dataset before changing how it is opened.");
}
} // namespace

void Dataset::setTableName(std::string name)
{
    requireClosed(isOpen());
    d_->tableName = std::move(name);
}

void Dataset::setIndexName(std::string name)
{
    requireClosed(isOpen());
    d_->indexName = std::move(name);
}

void Dataset::setSql(std::string sql)
{
    requireClosed(isOpen());
    d_->sql = std::move(sql);
}

void Dataset::setParam(const std::string& name, Value value)
{
    d_->params[name] = std::move(value);
}

void Dataset::setFieldClass(const std::string& fieldName, FieldFactory factory)
{
    requireClosed(isOpen());
    d_->fieldClasses.emplace_back(fieldName, std::move(factory));
}

void Dataset::addCalculatedField(FieldSpec spec)
{
    requireClosed(isOpen());
    spec.kind = FieldKind::Calculated;
    d_->extraFields.emplace_back(std::move(spec), Field::Lookup{});
}

void Dataset::addLookupField(FieldSpec spec, Field::Lookup lookup)
{
    requireClosed(isOpen());
    spec.kind = FieldKind::Lookup;
    d_->extraFields.emplace_back(std::move(spec), std::move(lookup));
}

void Dataset::setExclusive(bool exclusive)
{
    requireClosed(isOpen());
    d_->exclusive = exclusive;
}

void Dataset::setFiltered(bool filtered)
{
    d_->filtered = filtered;
    if (isOpen() && state_ == DatasetState::Browse)
        first();
}

void Dataset::setRange(std::vector<Value> start, std::vector<Value> end)
{
    d_->rangeStart = std::move(start);
    d_->rangeEnd = std::move(end);
    if (isOpen()) {
        checkBrowseMode();
        masterChanged();
    }
}

void Dataset::cancelRange()
{
    d_->rangeStart.reset();
    d_->rangeEnd.reset();
    if (isOpen()) {
        checkBrowseMode();
        masterChanged();
    }
}

void Dataset::setMasterSource(DataSource* master, std::string masterFields)
{
    QObject::disconnect(d_->masterConnection);
    d_->master = master;
    d_->masterFields = splitNames(masterFields);
    if (master)
        d_->masterConnection = QObject::connect(master, &DataSource::dataChanged, [this] { masterChanged(); });
    if (isOpen())
        masterChanged();
}

// ---- open and close ---------------------------------------------------------------------------

void Dataset::open()
{
    if (isOpen())
        return;
    auto& d = *d_;
    std::vector<FieldSpec> specs;
    if (d.queryMode()) {
        auto& connection = db_.connection();
        auto stmt = connection.prepare(d.sql);
        for (const auto& [name, value] : d.params) {
            const int position = sqlite3_bind_parameter_index(stmt.handle(), (":" + name).c_str());
            if (position == 0)
                invalid("The query has no parameter " + name + ".");
            stmt.bind(position, value);
        }
        // Columns taken straight from a table keep that field's type; others take their storage's.
        std::vector<std::optional<FieldDef>> declared;
        for (int c = 0; c < stmt.columnCount(); ++c) {
            const char* table = sqlite3_column_table_name(stmt.handle(), c);
            const char* origin = sqlite3_column_origin_name(stmt.handle(), c);
            std::optional<FieldDef> def;
            if (table && origin && std::string(origin) != IdentityColumn && db_.catalogue().exists(table)) {
                const auto info = db_.catalogue().info(table);
                def = info->definition.fields[size_t(info->fieldIndex(origin))];
            }
            declared.push_back(def);
        }
        d.queryRows.clear();
        while (stmt.step()) {
            if (d.queryFields.empty())
                for (int c = 0; c < stmt.columnCount(); ++c) {
                    FieldDef def = declared[size_t(c)].value_or(
                        FieldDef{"", typeOfStorage(sqlite3_column_type(stmt.handle(), c)), 0, false});
                    def.name = sqlite3_column_name(stmt.handle(), c);
                    d.queryFields.push_back(def);
                }
            Row row;
            row.id = std::int64_t(d.queryRows.size()) + 1;
            for (int c = 0; c < stmt.columnCount(); ++c)
                row.values.push_back(stmt.column(c, d.queryFields[size_t(c)].type));
            d.queryRows.push_back(std::move(row));
        }
        if (d.queryFields.empty())
            for (int c = 0; c < stmt.columnCount(); ++c) {
                FieldDef def = declared[size_t(c)].value_or(FieldDef{"", FieldType::String, 0, false});
                def.name = sqlite3_column_name(stmt.handle(), c);
                d.queryFields.push_back(def);
            }
        for (const auto& f : d.queryFields)
            specs.push_back({f.name, f.type, f.size, f.required, FieldKind::Data});
    } else {
        if (d.tableName.empty())
            invalid("The dataset has neither a table nor a query.");
        d.table = std::make_unique<Table>(db_, d.tableName);
        d.keyset = std::make_unique<KeysetQuery>(db_.catalogue().info(d.tableName), d.indexName);
        db_.lockTableUse(d.tableName, d.exclusive ? LockMode::Exclusive : LockMode::Shared);
        d.useLocked = true;
        for (const auto& f : d.table->definition().fields)
            specs.push_back({f.name, f.type, f.size, f.required, FieldKind::Data});
    }
    for (const auto& [spec, lookup] : d.extraFields)
        specs.push_back(spec);
    fields_.clear();
    for (size_t i = 0; i < specs.size(); ++i) {
        FieldFactory factory;
        for (const auto& [name, made] : d.fieldClasses)
            if (sameName(name, specs[i].name))
                factory = made;
        fields_.push_back(factory ? factory(*this, specs[i], int(i))
                                  : std::make_unique<Field>(*this, specs[i], int(i)));
        if (specs[i].kind == FieldKind::Lookup)
            fields_.back()->lookup = d.extraFields[i - size_t(d.dataCount())].second;
    }
    d.calculated.assign(d.extraFields.size(), Value());
    state_ = DatasetState::Browse;
    try {
        if (d.master)
            masterChanged();
        else
            first();
    } catch (...) {
        close();
        throw;
    }
    for (auto* source : d.sources)
        emit source->stateChanged();
}

void Dataset::close()
{
    if (!isOpen())
        return;
    auto& d = *d_;
    if (state_ == DatasetState::Edit)
        db_.unlockRecord(d.tableName, d.editId);
    if (d.useLocked)
        db_.unlockTableUse(d.tableName, d.exclusive ? LockMode::Exclusive : LockMode::Shared);
    d.useLocked = false;
    d.table.reset();
    d.keyset.reset();
    d.window.clear();
    d.queryRows.clear();
    d.queryFields.clear();
    d.position = -1;
    fields_.clear();
    eof_ = bof_ = true;
    setState(DatasetState::Inactive);
}

bool Dataset::isEmpty() const
{
    return d_->current() == nullptr;
}

// ---- fetching windows ---------------------------------------------------------------------------

namespace {

// Reads at most `limit` rows: each leg of a window query has its own limit.
std::vector<Row> fetchRows(Connection& connection, const Sql& sql, const TableDef& def, int limit)
{
    auto stmt = connection.prepare(sql.text);
    stmt.bindAll(sql.binds);
    std::vector<Row> rows;
    rows.reserve(size_t(limit));
    while (int(rows.size()) < limit && stmt.step()) {
        Row row;
        row.id = stmt.columnInt(0);
        row.values.reserve(def.fields.size());
        for (size_t i = 0; i < def.fields.size(); ++i)
            row.values.push_back(stmt.column(int(i) + 1, def.fields[i].type));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

// A window query: from the start (anchor null) or on from an anchor row.
using WindowQuery = std::function<Sql(const Row* anchor, int limit)>;

bool Dataset::accepts(const Row& row)
{
    if (!d_->filtered || !onFilterRecord)
        return true;
    d_->candidate = &row;
    try {
        calculate();
        const bool accepted = onFilterRecord(*this);
        d_->candidate = nullptr;
        return accepted;
    } catch (...) {
        d_->candidate = nullptr;
        throw;
    }
}

// Fetches a window and keeps the rows the filter accepts; while a whole window is refused, goes on
// from its last row. An empty result is the end.
std::vector<Row> Dataset::fetchWindow(const WindowQuery& query, int direction)
{
    auto& d = *d_;
    if (d.masterEmpty)
        return {};
    auto& connection = db_.connection();
    std::optional<Row> anchor;
    for (;;) {
        const int limit = d.windowSize(direction);
        auto rows = fetchRows(connection, query(anchor ? &*anchor : nullptr, limit), d.table->definition(), limit);
        if (rows.empty() || !d.filtered || !onFilterRecord)
            return rows;
        std::vector<Row> accepted;
        for (auto& row : rows)
            if (accepts(row))
                accepted.push_back(row);
        if (!accepted.empty())
            return accepted;
        anchor = std::move(rows.back());
    }
}

// Query mode: the index of the first accepted row from `from` on in steps of `step`, or -1.
int Dataset::acceptedQueryRow(int from, int step)
{
    const auto& rows = d_->queryRows;
    for (int i = from; i >= 0 && i < int(rows.size()); i += step)
        if (accepts(rows[size_t(i)]))
            return i;
    return -1;
}

void Dataset::showWindow(std::vector<Row> rows, bool reversed)
{
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    d_->window = std::move(rows);
    d_->position = d_->window.empty() ? -1 : reversed ? int(d_->window.size()) - 1 : 0;
}

// ---- navigation ---------------------------------------------------------------------------------

void Dataset::requireOpen() const
{
    if (!isOpen())
        invalid("The dataset is not open.");
}

void Dataset::first()
{
    requireOpen();
    checkBrowseMode();
    auto& d = *d_;
    if (d.queryMode()) {
        d.position = acceptedQueryRow(0, 1);
    } else {
        d.resetWindowSize();
        showWindow(fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->after(*anchor, n) : d.keyset->first(n); }, 1),
                   false);
    }
    bof_ = true;
    eof_ = isEmpty();
    positionChanged();
}

void Dataset::last()
{
    requireOpen();
    checkBrowseMode();
    auto& d = *d_;
    if (d.queryMode()) {
        d.position = acceptedQueryRow(int(d.queryRows.size()) - 1, -1);
    } else {
        d.resetWindowSize();
        showWindow(fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->before(*anchor, n) : d.keyset->last(n); }, -1),
                   true);
    }
    eof_ = true;
    bof_ = isEmpty();
    positionChanged();
}

bool Dataset::step(int direction)
{
    auto& d = *d_;
    const Row* here = d.current();
    if (!here)
        return false;
    if (d.queryMode()) {
        const int found = acceptedQueryRow(d.position + direction, direction);
        if (found < 0)
            return false;
        d.position = found;
        return true;
    }
    const int next = d.position + direction;
    if (next >= 0 && next < int(d.window.size())) {
        d.position = next;
        return true;
    }
    const Row from = *here;
    auto rows = fetchWindow(
        [&](const Row* anchor, int n) {
            return direction > 0 ? d.keyset->after(anchor ? *anchor : from, n) : d.keyset->before(anchor ? *anchor : from, n);
        },
        direction);
    if (rows.empty())
        return false;
    showWindow(std::move(rows), direction < 0);
    return true;
}

void Dataset::next()
{
    requireOpen();
    checkBrowseMode();
    if (step(1))
        bof_ = eof_ = false;
    else
        eof_ = true;
    positionChanged();
}

void Dataset::prior()
{
    requireOpen();
    checkBrowseMode();
    if (step(-1))
        bof_ = eof_ = false;
    else
        bof_ = true;
    positionChanged();
}

int Dataset::moveBy(int distance)
{
    requireOpen();
    checkBrowseMode();
    const int direction = distance < 0 ? -1 : 1;
    int moved = 0;
    while (moved != distance && step(direction))
        moved += direction;
    bof_ = eof_ = false;
    if (moved != distance)
        (direction > 0 ? eof_ : bof_) = true;
    positionChanged();
    return moved;
}

bool Dataset::findKey(const std::vector<Value>& key)
{
    requireOpen();
    checkBrowseMode();
    auto& d = *d_;
    if (d.queryMode())
        invalid("A query has no index to search.");
    d.resetWindowSize();
    const Sql condition = d.keyset->prefixEqual(key);
    auto rows = fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->after(*anchor, n, condition) : d.keyset->first(n, condition); },
                            1);
    if (rows.empty())
        return false;
    showWindow(std::move(rows), false);
    bof_ = eof_ = false;
    positionChanged();
    return true;
}

void Dataset::findNearest(const std::vector<Value>& key)
{
    requireOpen();
    checkBrowseMode();
    auto& d = *d_;
    if (d.queryMode())
        invalid("A query has no index to search.");
    d.resetWindowSize();
    const Sql condition = d.keyset->prefixAtOrAfter(key);
    auto rows = fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->after(*anchor, n) : d.keyset->first(n, condition); },
                            1);
    if (rows.empty()) {
        last();
        return;
    }
    showWindow(std::move(rows), false);
    bof_ = eof_ = false;
    positionChanged();
}

bool Dataset::locate(const std::string& fieldNames, const std::vector<Value>& values, LocateOptions options)
{
    requireOpen();
    checkBrowseMode();
    auto& d = *d_;
    const auto names = splitNames(fieldNames);
    if (names.size() != values.size())
        invalid("Locate needs one value per field.");
    std::vector<int> indexes;
    for (const auto& name : names)
        indexes.push_back(field(name).index_);
    if (d.queryMode()) {
        for (int i = 0; i < int(d.queryRows.size()); ++i) {
            const auto& row = d.queryRows[size_t(i)];
            bool match = true;
            for (size_t k = 0; k < indexes.size() && match; ++k)
                match = textMatches(row.values[size_t(indexes[k])],
                                    storedValue(d.queryFields[size_t(indexes[k])], values[k]), options);
            if (match && accepts(row)) {
                d.position = i;
                bof_ = eof_ = false;
                positionChanged();
                return true;
            }
        }
        return false;
    }
    std::vector<KeysetQuery::Match> matches;
    for (size_t k = 0; k < indexes.size(); ++k) {
        if (indexes[k] >= d.dataCount())
            invalid("Locate searches data fields only.");
        matches.push_back({indexes[k], values[k], options.caseInsensitive, options.partialKey});
    }
    d.resetWindowSize();
    const Sql condition = d.keyset->matching(matches);
    auto rows = fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->after(*anchor, n, condition) : d.keyset->first(n, condition); },
                            1);
    if (rows.empty())
        return false;
    // The matching rows are not contiguous: open a window of the dataset's own rows at the first.
    gotoBookmark(rows.front().id);
    return true;
}

Bookmark Dataset::bookmark() const
{
    const Row* row = d_->current();
    if (!row)
        invalid("The dataset has no current record.");
    return row->id;
}

void Dataset::gotoBookmark(Bookmark bookmark)
{
    requireOpen();
    checkBrowseMode();
    positionAt(bookmark);
    positionChanged();
}

// Opens a window at the row with this identity; RecordChanged when it is gone or outside the
// dataset's scope or filter.
void Dataset::positionAt(std::int64_t id)
{
    auto& d = *d_;
    const auto notFound = [&] {
        return EDBEngineError(ErrorCode::RecordChanged, "Record changed or deleted by another user. Table: " + d.tableName);
    };
    if (d.queryMode()) {
        if (id < 1 || id > std::int64_t(d.queryRows.size()))
            throw notFound();
        d.position = int(id - 1);
    } else {
        const auto row = d.table->readById(id);
        if (!row)
            throw notFound();
        d.resetWindowSize();
        auto rows = fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->after(*anchor, n) : d.keyset->after(*row, n, {}, true); },
                                1);
        if (rows.empty() || rows.front().id != id)
            throw notFound();
        showWindow(std::move(rows), false);
    }
    bof_ = eof_ = false;
}

bool Dataset::bookmarkValid(Bookmark bookmark)
{
    requireOpen();
    if (d_->queryMode())
        return bookmark >= 1 && bookmark <= std::int64_t(d_->queryRows.size());
    return d_->table->readById(bookmark).has_value();
}

std::int64_t Dataset::recordCount()
{
    requireOpen();
    auto& d = *d_;
    if (d.queryMode()) {
        std::int64_t count = 0;
        for (const auto& row : d.queryRows)
            count += accepts(row) ? 1 : 0;
        return count;
    }
    if (d.masterEmpty)
        return 0;
    if (!d.filtered || !onFilterRecord) {
        const Sql sql = d.keyset->count();
        auto stmt = db_.connection().prepare(sql.text);
        stmt.bindAll(sql.binds);
        return stmt.step() ? stmt.columnInt(0) : 0;
    }
    // A filter decides row by row: count by walking the windows, leaving the position alone.
    std::int64_t count = 0;
    const int savedDirection = d.lastDirection;
    d.resetWindowSize();
    std::optional<Row> anchor;
    for (;;) {
        auto rows = fetchRows(db_.connection(), anchor ? d.keyset->after(*anchor, LargestWindow) : d.keyset->first(LargestWindow),
                              d.table->definition(), LargestWindow);
        if (rows.empty())
            break;
        for (const auto& row : rows)
            count += accepts(row) ? 1 : 0;
        anchor = std::move(rows.back());
    }
    d.lastDirection = savedDirection;
    calculate();
    return count;
}

void Dataset::moveToPosition(std::int64_t position)
{
    requireOpen();
    checkBrowseMode();
    auto& d = *d_;
    if (d.queryMode()) {
        d.position = int(std::clamp<std::int64_t>(position, 0, std::int64_t(d.queryRows.size()) - 1));
        bof_ = eof_ = false;
        positionChanged();
        return;
    }
    std::optional<std::int64_t> id;
    if (!d.masterEmpty) {
        const Sql sql = d.keyset->identityAt(std::max<std::int64_t>(position, 0));
        auto stmt = db_.connection().prepare(sql.text);
        stmt.bindAll(sql.binds);
        if (stmt.step())
            id = stmt.columnInt(0);
    }
    const auto found = id ? d.table->readById(*id) : std::nullopt;
    if (!found) {
        last();
        return;
    }
    // A row the filter refuses gives way to the next accepted one.
    const Row& anchor = *found;
    d.resetWindowSize();
    auto rows = fetchWindow([&](const Row* from, int n) { return d.keyset->after(from ? *from : anchor, n, {}, !from); }, 1);
    if (rows.empty()) {
        last();
        return;
    }
    showWindow(std::move(rows), false);
    bof_ = eof_ = false;
    positionChanged();
}

void Dataset::refresh()
{
    requireOpen();
    checkBrowseMode();
    auto& d = *d_;
    if (d.queryMode()) {
        const int position = d.position;
        close();
        open();
        if (position >= 0 && position < int(d.queryRows.size())) {
            d.position = position;
            positionChanged();
        }
        return;
    }
    const Row* here = d.current();
    if (!here) {
        first();
        return;
    }
    try {
        gotoBookmark(here->id);
    } catch (const EDBEngineError& e) {
        if (!e.is(ErrorCode::RecordChanged))
            throw;
        first();
    }
}

// ---- editing ------------------------------------------------------------------------------------

void Dataset::requireTable() const
{
    requireOpen();
    if (d_->queryMode())
        invalid("The result of a query cannot be changed.");
}

void Dataset::edit()
{
    requireTable();
    auto& d = *d_;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    const std::int64_t id = d.current()->id;
    db_.lockRecord(d.tableName, id);
    const auto fresh = d.table->readById(id);
    if (!fresh) {
        db_.unlockRecord(d.tableName, id);
        throw EDBEngineError(ErrorCode::RecordChanged,
                             "Record changed or deleted by another user. Table: " + d.table->definition().name);
    }
    d.window[size_t(d.position)] = *fresh;
    d.buffer = d.original = fresh->values;
    d.editId = id;
    setState(DatasetState::Edit);
    calculate();
    notifyData();
}

void Dataset::insert()
{
    startRecord();
}

void Dataset::append()
{
    startRecord();
}

void Dataset::startRecord()
{
    requireTable();
    checkBrowseMode();
    auto& d = *d_;
    if (beforeInsert)
        beforeInsert(*this);
    d.buffer.assign(size_t(d.dataCount()), Value());
    for (int i = 0; i < d.dataCount(); ++i)
        if (!fields_[size_t(i)]->defaultValue.isNull())
            d.buffer[size_t(i)] = d.table->normalised(i, fields_[size_t(i)]->defaultValue);
    // A detail's new record belongs to the master's current record.
    for (size_t i = 0; i < d.masterValues.size(); ++i)
        d.buffer[size_t(d.keyset->keyFields()[i])] = d.masterValues[i];
    setState(DatasetState::Insert);
    if (onNewRecord)
        onNewRecord(*this);
    calculate();
    notifyData();
}

void Dataset::post()
{
    requireOpen();
    auto& d = *d_;
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    Row written{d.editId, d.buffer};
    if (state_ == DatasetState::Edit) {
        FieldChanges changes;
        for (int i = 0; i < d.dataCount(); ++i)
            if (!(d.buffer[size_t(i)] == d.original[size_t(i)]))
                changes.emplace_back(i, d.buffer[size_t(i)]);
        d.table->update(written.id, changes);
        db_.unlockRecord(d.tableName, written.id);
    } else {
        written.id = d.table->insert(d.buffer);
        const auto& fields = d.table->definition().fields;
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].type == FieldType::AutoInc && written.values[i].isNull())
                written = *d.table->readById(written.id); // the number the engine gave it
    }
    d.buffer.clear();
    d.original.clear();
    setState(DatasetState::Browse);
    // The written record stays current (even if it left the range or filter, until the next move);
    // the rows around it are fetched by key when the cursor moves on.
    showWindow({std::move(written)}, false);
    bof_ = eof_ = false;
    calculate();
    notifyData();
    if (afterPost)
        afterPost(*this);
}

void Dataset::cancel()
{
    requireOpen();
    auto& d = *d_;
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    if (state_ == DatasetState::Edit)
        db_.unlockRecord(d.tableName, d.editId);
    d.buffer.clear();
    d.original.clear();
    setState(DatasetState::Browse);
    calculate();
    notifyData();
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::remove()
{
    requireTable();
    auto& d = *d_;
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DatasetState::Edit)
        cancel();
    const Row* here = d.current();
    if (!here)
        invalid("The dataset is empty: there is no record to delete.");
    const Row deleted = *here;
    if (beforeDelete)
        beforeDelete(*this);
    db_.lockRecord(d.tableName, deleted.id);
    try {
        if (!d.table->readById(deleted.id))
            throw EDBEngineError(ErrorCode::RecordChanged,
                                 "Record changed or deleted by another user. Table: " + d.table->definition().name);
        d.table->remove(deleted.id);
    } catch (...) {
        db_.unlockRecord(d.tableName, deleted.id);
        throw;
    }
    db_.unlockRecord(d.tableName, deleted.id);
    // The next row becomes current, or the last one when the deleted row was the last.
    d.resetWindowSize();
    auto rows = fetchWindow([&](const Row* anchor, int n) { return d.keyset->after(anchor ? *anchor : deleted, n); }, 1);
    if (rows.empty()) {
        showWindow(fetchWindow([&](const Row* anchor, int n) { return d.keyset->before(anchor ? *anchor : deleted, n); }, -1),
                   true);
        eof_ = true;
        bof_ = isEmpty();
    } else {
        showWindow(std::move(rows), false);
        bof_ = eof_ = false;
    }
    if (afterDelete)
        afterDelete(*this);
    positionChanged();
}

// ---- fields, calculation and notifications ------------------------------------------------------

Field* Dataset::findField(const std::string& name) const
{
    for (const auto& f : fields_)
        if (sameName(f->name(), name))
            return f.get();
    return nullptr;
}

Field& Dataset::field(const std::string& name) const
{
    if (auto* found = findField(name))
        return *found;
    throw EDBEngineError(ErrorCode::FieldNotFound,
                         "Field not found: " + name + ". Table: " + (d_->queryMode() ? "query" : d_->tableName));
}

Value Dataset::fieldValue(int index) const
{
    const auto& d = *d_;
    if (index >= d.dataCount())
        return d.calculated[size_t(index - d.dataCount())];
    if (d.candidate)
        return d.candidate->values[size_t(index)];
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return d.buffer[size_t(index)];
    const Row* row = d.current();
    return row ? row->values[size_t(index)] : Value();
}

Value Dataset::convertedFieldValue(int index, const Value& value) const
{
    const auto& d = *d_;
    if (index < d.dataCount())
        return d.queryMode() ? storedValue(d.queryFields[size_t(index)], value) : d.table->normalised(index, value);
    const auto& f = *fields_[size_t(index)];
    return storedValue(FieldDef{f.name(), f.type(), f.size(), false}, value);
}

void Dataset::storeFieldValue(Field& field, const Value& value)
{
    auto& d = *d_;
    switch (field.kind()) {
    case FieldKind::Data:
        if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
            invalid("The dataset is not in edit or insert mode. Field: " + field.name());
        d.buffer[size_t(field.index_)] = value;
        for (auto* source : d.sources)
            emit source->fieldChanged(&field);
        break;
    case FieldKind::Calculated:
        if (!d.calculating)
            invalid("A calculated field is set in OnCalcFields only. Field: " + field.name());
        d.calculated[size_t(field.index_ - d.dataCount())] = value;
        break;
    case FieldKind::Lookup:
        invalid("A lookup field cannot be changed. Field: " + field.name());
    }
}

void Dataset::calculate()
{
    auto& d = *d_;
    if (d.extraFields.empty() || d.calculating)
        return;
    std::fill(d.calculated.begin(), d.calculated.end(), Value());
    if (!d.candidate && !d.current() && state_ != DatasetState::Insert)
        return;
    d.calculating = true;
    try {
        for (const auto& f : fields_) {
            if (f->kind() != FieldKind::Lookup || !f->lookup.dataset)
                continue;
            std::vector<Value> key;
            std::string names;
            for (const auto& name : f->lookup.keyFields)
                key.push_back(field(name).value());
            for (const auto& name : f->lookup.lookupKeyFields)
                names += (names.empty() ? "" : ";") + name;
            auto& other = *f->lookup.dataset;
            if (other.locate(names, key))
                d.calculated[size_t(f->index_ - d.dataCount())] = other.field(f->lookup.resultField).value();
        }
        if (onCalcFields)
            onCalcFields(*this);
    } catch (...) {
        d.calculating = false;
        throw;
    }
    d.calculating = false;
}

void Dataset::setState(DatasetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    for (auto* source : d_->sources)
        emit source->stateChanged();
}

void Dataset::checkBrowseMode()
{
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        post();
}

void Dataset::notifyData()
{
    for (auto* source : d_->sources)
        emit source->dataChanged();
}

void Dataset::positionChanged()
{
    calculate();
    if (afterScroll)
        afterScroll(*this);
    notifyData();
}

void Dataset::masterChanged()
{
    if (!isOpen())
        return;
    auto& d = *d_;
    if (d.queryMode()) {
        first();
        return;
    }
    checkBrowseMode();
    d.masterEmpty = false;
    d.masterValues.clear();
    if (d.master) {
        Dataset* master = d.master->dataset();
        if (!master || !master->isOpen() || master->isEmpty())
            d.masterEmpty = true;
        else
            for (const auto& name : d.masterFields)
                d.masterValues.push_back(master->field(name).value());
    }
    d.keyset->setScope(d.masterValues, d.rangeStart, d.rangeEnd);
    first();
}

} // namespace tamdesk::db
