// Dataset set-up, opening and closing, fields, calculated fields and notifications.
#include "db/DatasetImpl.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/SqlNames.h"

#include <algorithm>

namespace tamdesk::db {

// Splits on ';' and drops empty pieces, without trimming spaces. For "a;;b;" (size 5) the pieces
// are "a" (0..1), an empty one at 2 that is skipped, "b" (3..4) and an empty one at 5 that is
// skipped; then start becomes 6 and the loop ends. An empty string gives an empty list.
std::vector<std::string> splitNames(const std::string& names)
{
    std::vector<std::string> list;
    size_t start = 0;
    // The <= lets the loop examine the piece after the last ';'. When no ';' is found, find
    // returns npos, which std::min clamps to the string's size.
    while (start <= names.size()) {
        const auto end = std::min(names.find(';', start), names.size());
        if (end > start)
            list.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

// Always throws, so any caller stops at this call.
void invalidRequest(const std::string& message)
{
    throw EDBEngineError(ErrorCode::InvalidRequest, message);
}


Dataset::Dataset(Database& db) : db_(db), d_(std::make_unique<Impl>()) {}

// Errors from close() and from dropping the result table are swallowed. The master link and the
// data sources are still detached below.
Dataset::~Dataset()
{
    try {
        close();
        d_->resultTable.drop(db_);
    } catch (...) {
        // Closing during destruction must not throw; the owner releases what is left.
    }
    // Without this, the master's dataChanged signal would still call masterChanged on a destroyed
    // dataset.
    QObject::disconnect(d_->masterConnection);
    // Each attached source forgets this dataset, so its later setDataset does not erase itself
    // from a freed list.
    for (auto* source : d_->sources)
        source->dataset_ = nullptr;
}

// Leaves the old dataset's source list before joining the new one. Passing nullptr only detaches;
// passing the same dataset again keeps a single entry.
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
        invalidRequest("Close the dataset before changing how it is opened.");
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

void Dataset::setForwardOnly(bool forwardOnly)
{
    requireClosed(isOpen());
    d_->forwardOnly = forwardOnly;
}

// Allowed while open. Params are handed to the query only in open(), so a change takes effect at
// the next open. A repeated name overwrites the earlier value.
void Dataset::setParam(const std::string& name, Value value)
{
    d_->params[name] = std::move(value);
}

void Dataset::setFieldClass(const std::string& fieldName, FieldFactory factory)
{
    requireClosed(isOpen());
    // Entries are appended, and open() keeps the last factory whose name matches, so a later call
    // for the same field wins.
    d_->fieldClasses.emplace_back(fieldName, std::move(factory));
}

void Dataset::addCalculatedField(FieldSpec spec)
{
    requireClosed(isOpen());
    spec.kind = FieldKind::Calculated;
    // Each extra field is paired with a Lookup, empty for calculated fields, so extraFields keeps
    // one entry per extra field in field order.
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

// Allowed while open. In Browse the cursor restarts at the first row so the filter applies at
// once; in Edit or Insert the flag only waits for the next move.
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
    // While open, pending input is posted first; masterChanged then rebuilds the scope and goes to
    // the first row.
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
    // The previous master's connection is dropped first, so at most one master signal reaches this
    // dataset.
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
    // Opening an open dataset does nothing.
    if (isOpen())
        return;
    auto& d = *d_;
    std::vector<FieldSpec> specs;
    // The forward-only statement read is used only for a query when the connection is not on a
    // server; otherwise a query is read into the result table.
    if (d.queryMode() && d.forwardOnly && !db_.connection().onServer()) {
        d.forward = std::make_unique<ForwardQuery>(db_, d.sql, d.params);
        d.rows = d.forward->info();
        for (const auto& f : d.forward->fields())
            specs.push_back({f.name, f.type, f.size, f.required, FieldKind::Data});
    } else if (d.queryMode()) {
        d.result = std::make_unique<QueryResult>(db_, d.sql, d.params, d.resultTable);
        d.rows = d.result->info();
        d.keyset = std::make_unique<KeysetQuery>(d.rows, "");
        for (const auto& f : d.result->fields())
            specs.push_back({f.name, f.type, f.size, f.required, FieldKind::Data});
    } else {
        if (d.tableName.empty())
            invalidRequest("The dataset has neither a table nor a query.");
        // The definition is read once (each read looks at the schema version first).
        d.rows = db_.catalogue().info(d.tableName);
        d.table = std::make_unique<Table>(db_, d.rows);
        d.keyset = std::make_unique<KeysetQuery>(d.rows, d.indexName);
        // Holds the table open in exclusive or shared mode until close().
        d.tableUse = db_.lockTableUse(d.tableName, d.exclusive ? LockMode::Exclusive : LockMode::Shared);
        for (const auto& f : d.table->definition().fields)
            specs.push_back({f.name, f.type, f.size, f.required, FieldKind::Data});
    }
    // Extra fields follow the data fields, in the order they were added, so a field index at or
    // above dataCount() names an extra field.
    for (const auto& [spec, lookup] : d.extraFields)
        specs.push_back(spec);
    fields_.clear();
    d_->fieldsByName.clear();
    for (size_t i = 0; i < specs.size(); ++i) {
        FieldFactory factory;
        // Names are compared with sameName; the last matching factory wins.
        for (const auto& [name, made] : d.fieldClasses)
            if (sameName(name, specs[i].name))
                factory = made;
        fields_.push_back(factory ? factory(*this, specs[i], int(i))
                                  : std::make_unique<Field>(*this, specs[i], int(i)));
        if (specs[i].kind == FieldKind::Lookup)
            fields_.back()->lookup = d.extraFields[i - size_t(d.dataCount())].second;
    }
    // One slot per extra field, indexed by field index minus dataCount(), as fieldValue and
    // fieldSlot read it.
    d.calculated.assign(d.extraFields.size(), Value());
    d.forwardStarted = d.forwardMoved = false;
    // State is set directly, so sources hear stateChanged only below, once the first row is in
    // place.
    state_ = DatasetState::Browse;
    try {
        masterChanged(); // the scope (master link, range), then the first row
    } catch (...) {
        // A failed first scope or read closes again, releasing the table lock and readers, before
        // the error goes on.
        close();
        throw;
    }
    for (auto* source : d.sources)
        emit source->stateChanged();
}

// Closing an inactive dataset does nothing.
void Dataset::close()
{
    if (!isOpen())
        return;
    auto& d = *d_;
    // Locks are released before the objects that use them are destroyed.
    d.editLock.release();
    d.tableUse.release();
    d.table.reset();
    d.keyset.reset();
    d.result.reset();
    d.forward.reset();
    d.rows.reset();
    d.window.clear();
    d.spare = {};
    d.position = -1;
    // Field pointers handed out earlier, including those cached by findField, no longer point to
    // live fields after this.
    fields_.clear();
    d_->fieldsByName.clear();
    eof_ = bof_ = true;
    setState(DatasetState::Inactive);
}

bool Dataset::isEmpty() const
{
    return d_->current() == nullptr;
}


// ---- fields, calculation and notifications ------------------------------------------------------

Field* Dataset::findField(const std::string& name) const
{
    // Found names are cached under the spelling asked for, so the sameName scan runs once per
    // spelling; misses are not cached. open() and close() clear the cache.
    if (const auto known = d_->fieldsByName.find(name); known != d_->fieldsByName.end())
        return known->second;
    for (const auto& f : fields_)
        if (sameName(f->name(), name))
            return d_->fieldsByName[name] = f.get();
    return nullptr;
}

Field& Dataset::field(const std::string& name) const
{
    if (auto* found = findField(name))
        return *found;
    throw EDBEngineError(ErrorCode::FieldNotFound,
                         "Field not found: " + name + ". Table: " + (d_->queryMode() ? "query" : d_->tableName));
}

namespace {
const Value noValue; // a field's value on no record
} // namespace

// Precedence: an extra field reads its calculated slot; then a candidate row, when set; then the
// edit buffer; then the current row. With no row the value is the static noValue.
const Value& Dataset::fieldValue(int index) const
{
    const auto& d = *d_;
    if (index >= d.dataCount())
        return d.calculated[size_t(index - d.dataCount())];
    if (d.candidate)
        return d.candidate->values[size_t(index)];
    if (isEditing())
        return d.buffer[size_t(index)];
    const Row* row = d.current();
    return row ? row->values[size_t(index)] : noValue;
}

const Value& Dataset::convertedFieldValue(int index, const Value& value, Value& converted) const
{
    const auto& d = *d_;
    if (index < d.dataCount()) {
        if (d.table)
            return d.table->normalised(index, value, converted);
        // Query fields are converted by the result's field definitions, or by the forward reader's
        // when there is no result.
        return storedValue((d.result ? d.result->fields() : d.forward->fields())[size_t(index)], value, converted);
    }
    const auto& f = *fields_[size_t(index)];
    // An extra field converts by its own name, type and size, never as required.
    return storedValue(FieldDef{f.name(), f.type(), f.size(), false}, value, converted);
}

// Data fields may change only in Edit or Insert, and calculated fields only inside calculate().
// Lookup fields fall through to the throw below.
Value& Dataset::fieldSlot(Field& field)
{
    auto& d = *d_;
    switch (field.kind()) {
    case FieldKind::Data:
        if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
            invalidRequest("The dataset is not in edit or insert mode. Field: " + field.name());
        return d.buffer[size_t(field.index_)];
    case FieldKind::Calculated:
        if (!d.calculating)
            invalidRequest("A calculated field is set in OnCalcFields only. Field: " + field.name());
        return d.calculated[size_t(field.index_ - d.dataCount())];
    case FieldKind::Lookup:
        break;
    }
    invalidRequest("A lookup field cannot be changed. Field: " + field.name());
}

void Dataset::fieldStored(Field& field)
{
    // Only data fields notify sources, so values set in onCalcFields raise no fieldChanged.
    if (field.kind() == FieldKind::Data)
        for (auto* source : d_->sources)
            emit source->fieldChanged(&field);
}

void Dataset::storeFieldValue(Field& field, const Value& value)
{
    fieldSlot(field) = value;
    fieldStored(field);
}

void Dataset::storeFieldValue(Field& field, Value&& value)
{
    fieldSlot(field) = std::move(value);
    fieldStored(field);
}

void Dataset::calculate()
{
    auto& d = *d_;
    // The calculating flag stops re-entry, for example when onCalcFields reaches this again.
    if (d.extraFields.empty() || d.calculating)
        return;
    // Slots are cleared first, so with no record, or when a lookup finds nothing, the values read
    // as null.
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
            // Names are joined for locate. With lookupKeyFields ["id","kind"], names becomes
            // "id;kind".
            for (const auto& name : f->lookup.lookupKeyFields)
                names += (names.empty() ? "" : ";") + name;
            auto& other = *f->lookup.dataset;
            // locate moves the lookup dataset's own cursor to the match.
            if (other.locate(names, key))
                d.calculated[size_t(f->index_ - d.dataCount())] = other.field(f->lookup.resultField).value();
        }
        if (onCalcFields)
            onCalcFields(*this);
    } catch (...) {
        // The flag is cleared on failure too, or every later calculate would return at once.
        d.calculating = false;
        throw;
    }
    d.calculating = false;
}

void Dataset::setState(DatasetState state)
{
    // Sources hear stateChanged only on a real change.
    if (state_ == state)
        return;
    state_ = state;
    for (auto* source : d_->sources)
        emit source->stateChanged();
}

void Dataset::checkBrowseMode()
{
    if (isEditing())
        post();
}

void Dataset::notifyData()
{
    for (auto* source : d_->sources)
        emit source->dataChanged();
}

// Fields are calculated before afterScroll and the notifications, so both see the new values.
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
    // A query has no master scope, so a change only restarts it at the first row.
    if (d.queryMode()) {
        first();
        return;
    }
    checkBrowseMode();
    d.masterEmpty = false;
    d.masterValues.clear();
    if (d.master) {
        Dataset* master = d.master->dataset();
        // A master that is missing, closed or empty gives masterEmpty and no master values.
        if (!master || !master->isOpen() || master->isEmpty())
            d.masterEmpty = true;
        else
            for (const auto& name : d.masterFields)
                d.masterValues.push_back(master->field(name).value());
    }
    // Master values come in masterFields order and scope the leading index fields, together with
    // the key range.
    d.keyset->setScope(d.masterValues, d.rangeStart, d.rangeEnd);
    first();
}

} // namespace tamdesk::db
