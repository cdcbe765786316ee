#pragma once
// The state behind a Dataset (internal), shared by its set-up, navigation and editing parts.
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ForwardQuery.h"
#include "db/KeysetQuery.h"
#include "db/QueryResult.h"
#include "db/ReadSnapshot.h"
#include "db/RecordLock.h"
#include "db/Table.h"

#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamdesk::db {

class Connection;

// The first window after an open or a seek holds the rows the caller went through after the one
// before (at least the rows in view), so a caller that reads a hundred rows from each key reads them
// in one statement; later ones in the same direction double up to the largest, so a scan costs few
// statements. On a data server, where each statement is a round trip, they grow longer.
inline constexpr int FirstWindow = 16;
inline constexpr int LargestWindow = 256;
inline constexpr int LargestServerWindow = 2048;

// A window query: from the start (anchor null) or on from an anchor row.
using WindowQuery = std::function<Sql(const Row* anchor, int limit)>;

std::vector<std::string> splitNames(const std::string& names); // "a;b"

// Holds one state of the shared tables while a read of several statements goes on (a window's
// legs, windows read one after another through a filter), so that a row that another writer moves
// between two of them is read exactly once, where it stood: a read snapshot of its own when the
// read takes several statements of a shared table and no transaction is open. An open transaction
// on a SQLite file reads one state already; on a server a read snapshot does, and a writer of the
// shared tables holds the other writers off, but a transaction of private tables alone reads each
// statement in the state of its moment.
class OneReadState {
public:
    OneReadState(Database& db, const TableInfo& table, bool severalStatements);

private:
    std::optional<ReadSnapshot> snapshot_;
};

// Reads at most `limit` rows of a window query, into rows taken from `spare` while it has some.
std::vector<Row> fetchRows(Database& db, const Sql& sql, const TableInfo& table, int limit,
                           std::vector<Row>* spare = nullptr);
[[noreturn]] void invalidRequest(const std::string& message);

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
    bool forwardOnly = false;
    DataSource* master = nullptr;
    std::vector<std::string> masterFields;
    QMetaObject::Connection masterConnection;
    std::vector<Value> masterValues;
    std::vector<DataSource*> sources;

    // Open state.
    std::unique_ptr<Table> table;            // table mode
    std::unique_ptr<QueryResult> result;     // query mode
    std::unique_ptr<ForwardQuery> forward;   // query mode, read forward only (on SQLite files)
    bool forwardStarted = false;             // the first row was read
    bool forwardMoved = false;               // the cursor left the first row
    QueryTable resultTable;                  // where a query's result is read into, open after open
    std::shared_ptr<const TableInfo> rows;   // what the windows are read from
    std::unique_ptr<KeysetQuery> keyset;
    std::vector<Row> window;                 // rows around the current one
    std::vector<Row> spare;                  // the window before, whose rows the next one reuses
    int position = -1;
    int nextWindow = FirstWindow;
    int lastDirection = 0;
    int firstWindow = FirstWindow;
    int rowsGoneThrough = 1;                 // since the last open, seek or move to an end
    const Row* candidate = nullptr;          // a row under the filter's test
    std::vector<Value> buffer, original;     // edit and insert states
    std::int64_t editId = 0;
    RecordLock editLock;                     // the edited record's lock, until Post or Cancel
    std::vector<Value> calculated;           // calculated and lookup fields
    // Fields found by the name a caller spelled (a row's reader asks for the same names row after
    // row); cleared whenever the fields are made again.
    std::unordered_map<std::string, Field*> fieldsByName;
    bool calculating = false;
    RecordLock tableUse;                     // a table dataset's use of its table
    bool masterEmpty = false;

    bool queryMode() const { return !sql.empty(); }
    // A query's result whose table went with a lost session is read again before it is read from.
    void readResultAgainIfGone()
    {
        if (result && result->readAgainIfSessionGone()) {
            rows = result->info();
            keyset = std::make_unique<KeysetQuery>(rows, "");
        }
    }
    int dataCount() const { return rows ? int(rows->definition.fields.size()) : 0; }
    const Row* current() const
    {
        return position >= 0 && position < int(window.size()) ? &window[size_t(position)] : nullptr;
    }
    // The row as an anchor for windows (a query's rows have no key: the identity is enough).
    std::optional<Row> readRow(std::int64_t id)
    {
        if (forward)
            invalidRequest("A query read forward only has no bookmarks.");
        if (table)
            return table->readById(id);
        readResultAgainIfGone();
        return result && result->contains(id) ? std::optional(Row{id, {}}) : std::nullopt;
    }
    int windowSize(int direction, int largest)
    {
        nextWindow = direction == lastDirection ? std::min(nextWindow * 2, largest) : firstWindow;
        lastDirection = direction;
        return nextWindow;
    }
    void resetWindowSize()
    {
        firstWindow = std::clamp(rowsGoneThrough, FirstWindow, LargestWindow);
        rowsGoneThrough = 1;
        lastDirection = 0;
    }
};

} // namespace tamdesk::db
