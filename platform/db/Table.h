#pragma once
// Table: the low-level row API over one table of a Database. Values are always bound, never spliced
// into SQL. Writes to a shared table need the writer's record lock on the row (update, delete) or
// the owner's table write lock (LockNotHeld otherwise); inserts need none. Strings are normalised to
// NFC and cut to their size in characters; required fields, integer ranges and byte sizes are
// checked before anything is written.
#include "db/Catalogue.h"
#include "db/Value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamdesk::db {

class Statement;

// One row: its hidden identity and its values in field order.
struct Row {
    std::int64_t id = 0;
    std::vector<Value> values;
};

// The value as a field of this definition stores it: converted to the field's type, strings in NFC
// and cut to their size in characters, integers and bytes checked against their range
// (ValueOutOfRange).
Value storedValue(const FieldDef& def, const Value& value);
// The same without a copy: `value` itself when it is already stored so, otherwise `converted`
// holding the stored form.
const Value& storedValue(const FieldDef& def, const Value& value, Value& converted);

// Fields to change: (field position, new value).
using FieldChanges = std::vector<std::pair<int, Value>>;

// A row checked against its table's definition before anything is written (Table::checked): its
// values in field order, each as its field stores it, every required field given. Inserted as it
// stands, bound by position and type, while the table keeps the definition it was checked against
// (TableLookups::serial); a table made again since with other fields has it checked again.
class CheckedRow {
public:
    const std::vector<Value>& values() const { return values_; }

private:
    friend class Table;
    CheckedRow(std::uint64_t definition, std::vector<Value> values)
        : definition_(definition), values_(std::move(values))
    {
    }
    std::uint64_t definition_;
    std::vector<Value> values_;
};

class Table {
public:
    Table(Database& db, std::string_view name); // TableNotFound
    // A table whose definition the caller read from the catalogue just now.
    Table(Database& db, std::shared_ptr<const TableInfo> info);
    ~Table();

    const TableInfo& info() const { return *info_; }
    const TableDef& definition() const { return info_->definition; }
    int fieldIndex(std::string_view name) const { return info_->fieldIndex(name); }

    // Inserts a row (values in field order; fewer values leave the rest null); an AutoInc field
    // left null gets the next number. Returns the new row's identity. KeyViolation, RequiredField.
    std::int64_t insert(const std::vector<Value>& values);
    // The same, unless a row with the same key is there: nothing then, and the open transaction
    // goes on as it was, whichever storage holds the table.
    std::optional<std::int64_t> insertUnlessTaken(const std::vector<Value>& values);
    // The row insert() would write, checked and converted now with the same refusals
    // (InvalidRequest, ValueOutOfRange, RequiredField), so that a posting refuses it before it
    // writes anything.
    CheckedRow checked(std::vector<Value> values) const;
    // insert() and insertUnlessTaken() of a checked row: its values bound as they are, checked
    // again only when the table's definition is no longer the one the row was checked against.
    std::int64_t insert(const CheckedRow& row);
    std::optional<std::int64_t> insertUnlessTaken(const CheckedRow& row);
    // Writes only the given fields of the row. RecordChanged when the row is gone.
    void update(std::int64_t id, const FieldChanges& changes);
    // Writes the given fields of every row; needs the table's write lock (LockNotHeld).
    void updateAll(const FieldChanges& changes);
    void remove(std::int64_t id); // RecordChanged when the row is gone
    // Deletes the rows in turn with one statement: the table's write lock is looked at once, or
    // else each row's own lock. RecordChanged when one is gone. `afterEachRow`, when given, is
    // called once a row is deleted and before the next one is, so a caller that counts its writes
    // counts every row.
    void removeRows(const std::vector<std::int64_t>& ids, const std::function<void()>& afterEachRow = {});

    std::optional<Row> readById(std::int64_t id);
    // The row of lowest identity: the row of a table that holds one (a company's control record).
    std::optional<Row> first();
    // The same two reads of `fields` alone (positions, IdentityField for the row's identity): the
    // few fields a caller needs of a row of many.
    std::optional<std::vector<Value>> readById(std::int64_t id, const std::vector<int>& fields);
    std::optional<std::vector<Value>> first(const std::vector<int>& fields);
    // The row whose primary key equals `key` (the primary index's fields, in order).
    std::optional<Row> readByKey(const std::vector<Value>& key);
    // The identity of the row whose primary key equals `key`, without reading its fields.
    std::optional<std::int64_t> idByKey(const std::vector<Value>& key);
    // The values of `fields` (positions, IdentityField for the identity) of that row.
    std::optional<std::vector<Value>> readByKey(const std::vector<Value>& key, const std::vector<int>& fields);
    // The values of `fields` (positions, IdentityField for the row's identity) in each row whose
    // primary key begins with `prefix` (values for its first fields, a blank one matched as blank;
    // none: every row), in the key's order, read by one statement: a party's few rows. Fields of
    // the key alone are read from the index.
    static constexpr int IdentityField = -1;
    std::vector<std::vector<Value>> readByKeyPrefix(const std::vector<Value>& prefix, const std::vector<int>& fields);
    // The same rows handed to `each` one at a time, which may keep (move) a row: every row of a
    // large table without holding them all on a SQLite file, where each row is read from the file as
    // it is handed; on a server the whole result is fetched first. `each` must not write the table,
    // which could make the read on a file meet a row again or miss one: a row written, inserted or
    // deleted on the same connection (through this Table, another one or a dataset) raises
    // InvalidRequest until the read is over, on either storage.
    void forEachByKeyPrefix(const std::vector<Value>& prefix, const std::vector<int>& fields,
                            const std::function<void(std::vector<Value>&)>& each);
    // The values of `fields` in each row whose fields `equal` hold `values` and whose field
    // `within` lies in [from, to] (compared as stored, neither bound cut to the field), handed to
    // `each` one at a time: one statement the connection keeps, which seeks on an index that leads
    // with those fields. Where no such index is, every row is read. `each` must not write the
    // table, as with forEachByKeyPrefix.
    void forEachWithin(const std::vector<int>& equal, const std::vector<Value>& values, int within, const Value& from,
                       const Value& to, const std::vector<int>& fields,
                       const std::function<void(std::vector<Value>&)>& each);
    // The same for each range [from, to] in turn, through one statement bound again for each: many
    // small ranges (a run's cheque numbers) without a statement made for each.
    void forEachWithin(const std::vector<int>& equal, const std::vector<Value>& values, int within,
                       const std::vector<std::pair<Value, Value>>& ranges, const std::vector<int>& fields,
                       const std::function<void(std::vector<Value>&)>& each);
    // The highest value of a field (one entry read from the end of an index that leads with it);
    // blank when the table is empty or the field blank on every row.
    Value highest(std::string_view field);

    // The value as the field stores it (cut, normalised, checked); used by datasets too.
    Value normalised(int field, const Value& value) const;
    Value normalised(int field, Value&& value) const; // without a copy when stored as it is

private:
    // A dataset's record is checked and converted field by field as it is assigned; its insert
    // does not do it again.
    friend class Dataset;
    // insert() of values each already as its field stores it (normalised()).
    std::int64_t insertStored(const std::vector<Value>& values);
    // How far insertRow checks its values: converts and checks them, checks the required fields
    // of values already converted (a dataset's), or binds a checked row's as they are.
    enum class Checks { All, Required, None };
    std::int64_t insertRow(const std::vector<Value>& values, Checks checks);
    std::optional<std::int64_t> insertUnlessTaken(const std::vector<Value>& values, Checks checks);
    // The checked row as this table's definition stores it: itself, or checked again (stale).
    template <typename Insert>
    auto insertChecked(const CheckedRow& row, const Insert& insert);

    const Value& normalised(int field, const Value& value, Value& converted) const;
    std::string context(int field) const;
    void checkRequired(int field, const Value& value) const;
    const std::filesystem::path& lockFile() const; // the open folder's, whose locks a write needs
    bool holdsTableWrite() const; // true on a private table, which takes no locks
    void checkWriteLock(std::int64_t id) const;  // the table's write lock or the row's own
    void checkRecordLock(std::int64_t id) const; // the row's own
    void checkNotBeingRead() const; // InvalidRequest while handOutRows hands out the rows
    // Hands `stmt`'s rows (the values of `fields`) to `each` one at a time, the table refusing its
    // writes meanwhile: the row-by-row reads' one loop.
    void handOutRows(Statement& stmt, const std::vector<int>& fields,
                     const std::function<void(std::vector<Value>&)>& each);
    const std::string& column(int field) const; // a field's column (IdentityField: the identity's)
    std::string columnsOf(const std::vector<int>& fields) const; // "column, ..." of a SELECT
    // The values of `fields` in the statement's row, which selected them in that order, into `row`.
    void readFields(const Statement& stmt, const std::vector<int>& fields, std::vector<Value>& row) const;
    std::optional<std::vector<Value>> firstRowOf(Statement& stmt, const std::vector<int>& fields) const;
    std::string assignmentsOf(const FieldChanges& changes) const; // "column = ?, ..."
    // Binds for `changes` the values an update writes, each as its field stores it, from position
    // 1 on; returns the last position bound.
    int bindChanges(const FieldChanges& changes, Statement& stmt) const;
    static std::vector<int> changedFields(const FieldChanges& changes); // their positions, in order
    std::int64_t run(Statement& stmt);   // an insert: the new row's identity
    std::int64_t write(Statement& stmt); // an update or delete: the rows changed
    // The primary key of `values` when one of its fields is blank (null), unless an AutoInc field
    // left empty makes it new: SQL unique indexes let a key with a blank field repeat.
    std::optional<std::vector<Value>> blankKey(const std::vector<Value>& values) const;
    void checkWholeKey(const std::vector<Value>& key) const; // InvalidRequest unless a value per key field
    // readByKey's, idByKey's and readByKeyPrefix's statement: `fields` (none: the whole row) of the
    // rows whose first key.size() key fields equal `key`, which bindKey() binds.
    // The text is kept per definition and shape; a key with a blank value has it made each time.
    Statement keyedSelect(const std::vector<Value>& key, const std::vector<int>& fields);
    // Binds the values of `key` that are not blank, each as its field stores it, from position 1.
    void bindKey(Statement& stmt, const std::vector<Value>& key) const;

    Database& db_;
    std::shared_ptr<const TableInfo> info_;
    const std::vector<int>& keyFields_; // the positions of the primary key's fields (the info's)
};

} // namespace tamdesk::db
