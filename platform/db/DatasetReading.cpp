// Reading rows beside the cursor, for grids: the windows navigation reads, with the current record,
// its state, its edit buffer and its calculated fields left alone, and nothing told to the data
// sources, so that showing rows can never post, check or move the record being edited.
#include "db/DatasetImpl.h"

#include "db/Connection.h"
#include "db/Database.h"

#include <algorithm>

namespace tamdesk::db {

void Dataset::visitRows(const WindowQuery& query, int count, const RowVisitor& visit)
{
    auto& d = *d_;
    if (d.masterEmpty || count <= 0)
        return;
    // The fields read each visited row through the candidate, as the filter reads them; the
    // current record's calculated fields come back afterwards.
    struct Restore {
        Impl& d;
        std::vector<Value> calculated;
        ~Restore()
        {
            d.candidate = nullptr;
            d.calculated = std::move(calculated);
        }
    } restore{d, d.calculated};
    const bool filtered = d.filtered && onFilterRecord;
    // Through a filter, window after window until the rows asked for are found.
    const OneReadState state(db_, *d.rows, filtered);
    std::optional<Row> anchor;
    int seen = 0;
    while (seen < count) {
        const int limit = filtered ? LargestWindow : count - seen;
        const auto rows = fetchRows(db_, query(anchor ? &*anchor : nullptr, limit), *d.rows, limit);
        for (const Row& row : rows) {
            d.candidate = &row;
            calculate();
            if (filtered && !onFilterRecord(*this))
                continue;
            visit(row.id);
            if (++seen == count)
                return;
        }
        if (int(rows.size()) < limit)
            return;
        anchor = rows.back();
    }
}

void Dataset::readRowsAt(std::int64_t position, int count, const RowVisitor& visit)
{
    requireOpen();
    requireScrollable();
    auto& d = *d_;
    if (d.masterEmpty)
        return;
    d.readResultAgainIfGone();
    const Sql sql = d.keyset->identityAt(std::max<std::int64_t>(position, 0));
    auto stmt = db_.connection().prepare(sql.text);
    stmt.bindAll(sql.binds);
    const auto start = stmt.step() ? d.readRow(stmt.columnInt(0)) : std::nullopt;
    if (!start)
        return;
    visitRows([&](const Row* from, int n) { return d.keyset->after(from ? *from : *start, n, {}, !from); }, count, visit);
}

bool Dataset::readRowsAfter(Bookmark from, int count, const RowVisitor& visit)
{
    requireOpen();
    requireScrollable();
    auto& d = *d_;
    const auto start = d.readRow(from);
    if (!start)
        return false;
    visitRows([&](const Row* anchor, int n) { return d.keyset->after(anchor ? *anchor : *start, n); }, count, visit);
    return true;
}

bool Dataset::readRowsBefore(Bookmark from, int count, const RowVisitor& visit)
{
    requireOpen();
    requireScrollable();
    auto& d = *d_;
    const auto start = d.readRow(from);
    if (!start)
        return false;
    visitRows([&](const Row* anchor, int n) { return d.keyset->before(anchor ? *anchor : *start, n); }, count, visit);
    return true;
}

} // namespace tamdesk::db
