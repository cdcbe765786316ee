// Dataset navigation: keyset windows, moves, searches, bookmarks and counts.
#include "db/DatasetImpl.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "core/Error.h"
#include "db/SqlNames.h"
#include "core/Text.h"

#include <QString>

#include <algorithm>

namespace tamdesk::db {

// ---- fetching windows ---------------------------------------------------------------------------

namespace {

// Reads rows of one statement onto `rows` until it has `limit`. A scan reads a window after
// another: a row of the one before keeps its place for values, which saves an allocation per row.
void readRows(Connection& connection, const Sql& sql, const TableDef& def, int limit, std::vector<Row>& rows,
              std::vector<Row>* spare)
{
    auto stmt = connection.prepare(sql.text);
    stmt.bindAll(sql.binds);
    while (int(rows.size()) < limit && stmt.step()) {
        Row& row = rows.emplace_back();
        if (spare && !spare->empty()) {
            row.values = std::move(spare->back().values);
            spare->pop_back();
        }
        row.id = stmt.columnInt(0);
        stmt.readRow(def.fields, 1, row.values);
    }
}

} // namespace

OneReadState::OneReadState(Database& db, const TableInfo& table, bool severalStatements)
{
    if (severalStatements && !table.isPrivate() && db.connection().levels().depth() == 0)
        snapshot_.emplace(db);
}

// Each leg of a window query has its own limit. Legs given apart are read in turn, in one state of
// the table, and the window keeps the dataset's order, since each leg's keys lie beyond the one
// before.
std::vector<Row> fetchRows(Database& db, const Sql& sql, const TableInfo& table, int limit, std::vector<Row>* spare)
{
    std::vector<Row> rows;
    rows.reserve(size_t(limit));
    auto& connection = db.connection();
    if (sql.legs.empty())
        readRows(connection, sql, table.definition, limit, rows, spare);
    const OneReadState state(db, table, sql.legs.size() > 1);
    for (const Sql& leg : sql.legs) {
        if (int(rows.size()) == limit)
            break;
        readRows(connection, leg, table.definition, limit, rows, spare);
    }
    return rows;
}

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

void Dataset::readOnLiveSession(const std::function<void()>& read)
{
    try {
        read();
    } catch (const EDBEngineError& e) {
        // A session the server ended a moment before, unseen by the module's watch: read once more,
        // on the connection made again as the read asks for it (Database::connection). Inside a
        // transaction, which ended with it, the read fails.
        if (!e.is(ErrorCode::ConnectionLost) || db_.connection().levels().depth() > 0)
            throw;
        d_->readResultAgainIfGone();
        read();
    }
}

// Fetches a window and keeps the rows the filter accepts; while a whole window is refused, goes on
// from its last row. An empty result is the end.
std::vector<Row> Dataset::fetchWindow(const WindowQuery& query, int direction)
{
    auto& d = *d_;
    if (d.masterEmpty)
        return {};
    d.readResultAgainIfGone();
    auto& connection = db_.connection();
    std::optional<Row> anchor;
    for (;;) {
        const int limit = d.windowSize(direction, connection.onServer() ? LargestServerWindow : LargestWindow);
        const auto read = [&] { return fetchRows(db_, query(anchor ? &*anchor : nullptr, limit), *d.rows, limit, &d.spare); };
        std::vector<Row> rows;
        readOnLiveSession([&] { rows = read(); });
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

void Dataset::showWindow(std::vector<Row> rows, bool reversed)
{
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    d_->spare = std::move(d_->window);
    d_->window = std::move(rows);
    d_->position = d_->window.empty() ? -1 : reversed ? int(d_->window.size()) - 1 : 0;
}

// ---- navigation ---------------------------------------------------------------------------------

void Dataset::requireOpen() const
{
    if (!isOpen())
        invalidRequest("The dataset is not open.");
}

void Dataset::requireScrollable() const
{
    if (d_->forwardOnly && d_->queryMode())
        invalidRequest("A query read forward only goes from its first row to its last, one row at a time.");
}

// The next row of a query read forward only that the filter accepts becomes the current one; at the
// end the last one stays.
bool Dataset::stepForward()
{
    auto& d = *d_;
    // The row before is kept until the next one is accepted, then its storage takes the next read.
    d.spare.resize(1);
    Row& read = d.spare.front();
    while (d.forward->next(read)) {
        if (!accepts(read))
            continue;
        d.window.resize(1);
        std::swap(d.window.front(), read);
        d.position = 0;
        return true;
    }
    return false;
}

void Dataset::first()
{
    requireOpen();
    checkBrowseMode();
    auto& d = *d_;
    if (d.forwardMoved)
        invalidRequest("A query read forward only cannot go back to its first row; open it again.");
    if (d.forward) {
        // Its first row is read once, at the open; First again stays on it until the cursor moves.
        if (!d.forwardStarted && !d.masterEmpty)
            stepForward();
        d.forwardStarted = true;
        bof_ = true;
        eof_ = isEmpty();
        positionChanged();
        return;
    }
    d.resetWindowSize();
    showWindow(fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->after(*anchor, n) : d.keyset->first(n); }, 1),
               false);
    bof_ = true;
    eof_ = isEmpty();
    positionChanged();
}

void Dataset::last()
{
    requireOpen();
    checkBrowseMode();
    requireScrollable();
    auto& d = *d_;
    d.resetWindowSize();
    showWindow(fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->before(*anchor, n) : d.keyset->last(n); }, -1),
               true);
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
    if (d.forwardOnly && d.queryMode()) {
        if (direction < 0)
            requireScrollable();
        d.forwardMoved = true;
    }
    if (d.forward) {
        ++d.rowsGoneThrough;
        return stepForward();
    }
    const int next = d.position + direction;
    ++d.rowsGoneThrough;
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
        invalidRequest("A query has no index to search.");
    d.resetWindowSize();
    auto rows = fetchWindow([&](const Row* anchor, int n) {
        return anchor ? d.keyset->after(*anchor, n, d.keyset->prefixEqual(key)) : d.keyset->firstEqual(key, n);
    }, 1);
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
        invalidRequest("A query has no index to search.");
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
    requireScrollable();
    auto& d = *d_;
    const auto names = splitNames(fieldNames);
    if (names.size() != values.size())
        invalidRequest("Locate needs one value per field.");
    std::vector<int> indexes;
    for (const auto& name : names)
        indexes.push_back(field(name).index_);
    std::vector<KeysetQuery::Match> matches;
    for (size_t k = 0; k < indexes.size(); ++k) {
        if (indexes[k] >= d.dataCount())
            invalidRequest("Locate searches data fields only.");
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
        invalidRequest("The dataset has no current record.");
    return row->id;
}

void Dataset::gotoBookmark(Bookmark bookmark)
{
    requireOpen();
    checkBrowseMode();
    requireScrollable();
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
    const auto row = d.readRow(id);
    if (!row)
        throw notFound();
    d.resetWindowSize();
    auto rows = fetchWindow([&](const Row* anchor, int n) { return anchor ? d.keyset->after(*anchor, n) : d.keyset->after(*row, n, {}, true); },
                            1);
    if (rows.empty() || rows.front().id != id)
        throw notFound();
    showWindow(std::move(rows), false);
    bof_ = eof_ = false;
}

bool Dataset::bookmarkValid(Bookmark bookmark)
{
    requireOpen();
    requireScrollable();
    return d_->readRow(bookmark).has_value();
}

std::int64_t Dataset::recordCount()
{
    requireOpen();
    requireScrollable();
    auto& d = *d_;
    if (d.masterEmpty)
        return 0;
    d.readResultAgainIfGone();
    if (!d.filtered || !onFilterRecord) {
        const Sql sql = d.keyset->count();
        auto stmt = db_.connection().prepare(sql.text);
        stmt.bindAll(sql.binds);
        return stmt.step() ? stmt.columnInt(0) : 0;
    }
    // A filter decides row by row: count by walking the windows, leaving the position alone.
    const OneReadState state(db_, *d.rows, true);
    std::int64_t count = 0;
    std::optional<Row> anchor;
    for (;;) {
        auto rows = fetchRows(db_, anchor ? d.keyset->after(*anchor, LargestWindow) : d.keyset->first(LargestWindow),
                              *d.rows, LargestWindow);
        if (rows.empty())
            break;
        for (const auto& row : rows)
            count += accepts(row) ? 1 : 0;
        anchor = std::move(rows.back());
    }
    calculate();
    return count;
}

void Dataset::moveToPosition(std::int64_t position)
{
    requireOpen();
    checkBrowseMode();
    requireScrollable();
    auto& d = *d_;
    std::optional<std::int64_t> id;
    if (!d.masterEmpty)
        readOnLiveSession([&] {
            d.readResultAgainIfGone();
            const Sql sql = d.keyset->identityAt(std::max<std::int64_t>(position, 0));
            auto stmt = db_.connection().prepare(sql.text);
            stmt.bindAll(sql.binds);
            if (stmt.step())
                id = stmt.columnInt(0);
        });
    const auto found = id ? d.readRow(*id) : std::nullopt;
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
    requireScrollable();
    auto& d = *d_;
    if (d.queryMode()) {
        // The query runs again; its rows are numbered afresh, so the position is kept by number.
        const std::int64_t number = d.current() ? d.current()->id : 0;
        close();
        open();
        if (number > 0 && bookmarkValid(number))
            gotoBookmark(number);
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


} // namespace tamdesk::db
