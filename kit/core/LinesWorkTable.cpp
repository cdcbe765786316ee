/*
 * Copies a header's stored lines into a per-session work table shown by the form's cursor, and
 * walks that table's rows back for a save. create must name the table before fill or forEachRow
 * use it.
 */
#include "kit/core/LinesWorkTable.h"

#include "companydb/WorkTables.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"

#include <numeric>

namespace tamdesk::kitcore {

LinesWorkTable::LinesWorkTable(db::Dataset& shown, std::string linesTable)
    : shown_(shown), linesTable_(std::move(linesTable))
{
}

void LinesWorkTable::create(std::string_view workTable, int session)
{
    name_ = companydb::createWorkTable(shown_.database(), workTable, session);
    shown_.setTableName(name_);
}

void LinesWorkTable::fill(const std::optional<std::vector<db::Value>>& key)
{
    if (!shown_.isOpen())
        return;
    // A pending insert or edit is cancelled before the table under the cursor is emptied.
    if (shown_.state() != db::DatasetState::Browse)
        shown_.cancel();
    db::Database& db = shown_.database();
    db.catalogue().empty(name_);
    if (key) {
        db::Table stored(db, linesTable_);
        // Every field index from 0 to n-1, so each stored row is copied whole into the work table,
        // which has the same fields in the same order.
        std::vector<int> fields(stored.definition().fields.size());
        std::iota(fields.begin(), fields.end(), 0);
        db::Table work(db, name_);
        for (const std::vector<db::Value>& row : stored.readByKeyPrefix(*key, fields))
            work.insert(row);
    }
    shown_.refresh();
    shown_.first();
}

void LinesWorkTable::forEachRow(const std::function<void(const db::Dataset& row)>& each)
{
    db::Dataset rows(shown_.database());
    rows.setTableName(name_);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        each(rows);
    rows.close();
}

} // namespace tamdesk::kitcore
