#pragma once
// Dataset: a cursor over a table (in the order of a chosen index, with an optional key range, record
// filter and master-detail link) or over a parameterised query whose SQL text is fixed in code.
// A table dataset never loads the table: it keeps a window of rows around the current one, fetched
// by key (keyset paging), and no statement or read transaction stays open between calls, so
// opening, First, Last, FindKey and a move to a bookmark cost a B-tree seek and Next/Prior are
// amortised O(1). A query dataset reads its (read-only) result once, in one snapshot, into a private
// work table, and pages through it the same way.
//
// Edit and Delete take the record's lock through the Database and re-read the record (RecordChanged
// when it is gone); Post writes only the changed fields and releases the lock (at the end of the
// transaction when one is open). On a server, Post first makes a lost connection again and refuses
// (RecordLockLost) to write over a record that another workstation holds now or changed meanwhile.
#include "db/Field.h"
#include "db/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {

class Database;
class DataSource;
struct Row;
struct Sql;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// A bookmark: the row's hidden identity.
using Bookmark = std::int64_t;

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text values match as prefixes
};

class Dataset {
public:
    explicit Dataset(Database& db);
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // Set-up (while closed). Table mode: a table, and an index by name (empty = primary index).
    void setTableName(std::string name);
    void setIndexName(std::string name);
    // Query mode: fixed SQL text with named parameters (:name), read-only.
    void setSql(std::string sql);
    void setParam(const std::string& name, Value value);
    // A query read once from its first row to its last (First, then Next): its rows come straight
    // from its statement, in one snapshot held until the last row, instead of through a work table.
    // Moving back, Last, searches, bookmarks, counts and grid reads raise InvalidRequest, and a
    // write on the owner's connection before the last row ends the read (the next move raises).
    // On a data server the rows are read as any other query's, under the same rules.
    void setForwardOnly(bool forwardOnly);
    // Field classes and extra fields.
    void setFieldClass(const std::string& fieldName, FieldFactory factory);
    void addCalculatedField(FieldSpec spec);
    void addLookupField(FieldSpec spec, Field::Lookup lookup);

    void open();
    void close();
    bool isOpen() const { return state_ != DatasetState::Inactive; }
    // A record is open for change: being edited or inserted.
    bool isEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    DatasetState state() const { return state_; }
    Database& database() const { return db_; }

    // Key range on the leading fields of the index (inclusive); filters; master-detail link.
    void setRange(std::vector<Value> start, std::vector<Value> end);
    void cancelRange();
    std::function<bool(Dataset&)> onFilterRecord;
    void setFiltered(bool filtered);
    // The detail's leading index fields follow the master's `masterFields` ("a;b").
    void setMasterSource(DataSource* master, std::string masterFields);
    // Opens the table exclusively (other module instances cannot open it meanwhile).
    void setExclusive(bool exclusive);

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance); // returns the distance actually moved
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const;
    bool findKey(const std::vector<Value>& key); // leading index fields; false leaves the position
    void findNearest(const std::vector<Value>& key);
    // Fields named "a;b"; the first matching row in the dataset's order becomes current.
    bool locate(const std::string& fields, const std::vector<Value>& values, LocateOptions options = {});
    Bookmark bookmark() const;
    void gotoBookmark(Bookmark bookmark); // RecordChanged when the row is gone
    bool bookmarkValid(Bookmark bookmark);
    std::int64_t recordCount();
    // The row at this position in index order, counted without the filter (an OFFSET read: for
    // scroll bars, where an approximate position is enough).
    void moveToPosition(std::int64_t position);
    void refresh();

    // Rows read beside the cursor, for grids: up to `count` rows in the dataset's order, scope and
    // filter, from the row at `position` (counted as moveToPosition counts) or on from (back from,
    // nearest first) the row `from`; `visit` gets each one's bookmark while the fields read that
    // row, calculated fields included. The current record, its state and what is typed into it stay
    // as they were, and the data sources hear nothing. False when `from` is gone.
    using RowVisitor = std::function<void(Bookmark)>;
    void readRowsAt(std::int64_t position, int count, const RowVisitor& visit);
    bool readRowsAfter(Bookmark from, int count, const RowVisitor& visit);
    bool readRowsBefore(Bookmark from, int count, const RowVisitor& visit);

    // Editing.
    void edit();
    void insert();
    void append();
    // Appends a record of the defaults and stores it at once (a blank line of an entry); one that
    // cannot be stored is not added, and the dataset is back on the record it was on.
    void appendStored();
    void post();
    void cancel();
    void remove(); // Delete

    // Fields of the current record.
    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
    Field& field(const std::string& name) const; // FieldNotFound
    Field* findField(const std::string& name) const;
    Field& operator[](const std::string& name) const { return field(name); }

    // Events.
    std::function<void(Dataset&)> beforeEdit, beforeInsert, beforePost, beforeDelete, beforeCancel;
    std::function<void(Dataset&)> afterPost, afterDelete, afterCancel, afterScroll;
    std::function<void(Dataset&)> onNewRecord, onCalcFields;
    // Runs the record's own write at Post and Delete, once its lock is held and before AfterPost or
    // AfterDelete: the maintenance template wraps it in one short transaction.
    std::function<void(Dataset&, const std::function<void()>& write)> writeScope;

private:
    friend class Field;
    friend class DataSource;
    struct Impl;

    // Used by Field: the value the record holds, valid until the record changes or moves.
    const Value& fieldValue(int index) const;
    // The record keeps `value` (as convertedFieldValue made it) for the field.
    void storeFieldValue(Field& field, const Value& value);
    void storeFieldValue(Field& field, Value&& value);
    Value& fieldSlot(Field& field); // where the field's value is kept, when it may change now
    void fieldStored(Field& field);
    // The value as the field stores it: `value` itself or `converted` holding it.
    const Value& convertedFieldValue(int index, const Value& value, Value& converted) const;

    void setState(DatasetState state);
    void checkBrowseMode();
    void positionChanged(); // calculated fields, AfterScroll, notifications
    void notifyData();
    void calculate();
    void startRecord(); // Insert and Append
    // Before Post writes an edited record: RecordLockLost, the record left as typed, when its lock
    // went with a lost server connection and, made again, another workstation holds the record now or
    // changed it meanwhile.
    void checkEditLock();
    void runWrite(const std::function<void()>& write);
    void masterChanged();
    void requireOpen() const;
    void requireTable() const;
    void requireScrollable() const; // InvalidRequest for a query read forward only
    bool stepForward();
    bool accepts(const Row& row);
    // Runs `read`, and once more on a new session when it met a session the server ended a moment
    // before, unseen by the module's watch; inside a transaction, which ended with it, it fails.
    void readOnLiveSession(const std::function<void()>& read);
    std::vector<Row> fetchWindow(const std::function<Sql(const Row*, int)>& query, int direction);
    void visitRows(const std::function<Sql(const Row*, int)>& query, int count, const RowVisitor& visit);
    void showWindow(std::vector<Row> rows, bool reversed);
    bool step(int direction);
    void positionAt(std::int64_t id);

    Database& db_;
    DatasetState state_ = DatasetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    bool eof_ = true;
    bool bof_ = true;
    std::unique_ptr<Impl> d_;
};

} // namespace tamdesk::db
