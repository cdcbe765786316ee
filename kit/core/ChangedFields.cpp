/*
 * Writes the in-memory field edits of form records back under locks. writeChanges keeps only
 * records with changes, locks them database by database, and re-reads each locked row to compare
 * the changed fields with what the form read. Only when no field differs does it write them
 * through write, in one transaction per database, and then refresh each record's read values.
 */
#include "kit/core/ChangedFields.h"

#include "kit/core/LockSet.h"

#include "db/Database.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <algorithm>
#include <memory>

namespace tamdesk::kitcore {

namespace {

bool isNumeric(db::FieldType type)
{
    using T = db::FieldType;
    return type == T::Integer || type == T::Smallint || type == T::Float || type == T::Money;
}

void write(RecordEdit& record)
{
    // An existing row gets only its changed fields, by field index, so its other columns keep what
    // is stored.
    db::Table table(*record.database, record.table);
    if (record.id) {
        db::FieldChanges changes;
        for (const auto& [field, value] : record.changes)
            changes.emplace_back(table.fieldIndex(field), value);
        table.update(*record.id, changes);
        return;
    }
    // A table without its row gets one: numbers 0, the changed fields as typed.
    const auto& fields = table.definition().fields;
    std::vector<db::Value> values(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (isNumeric(fields[i].type))
            values[i] = db::Value(0);
    for (const auto& [field, value] : record.changes)
        values[size_t(table.fieldIndex(field))] = value;
    // The new row's id goes back into the record, so the refresh after the commit can read that
    // row.
    record.id = table.insert(values);
}

} // namespace

std::vector<FieldConflict> writeChanges(const std::vector<RecordEdit*>& records, LockWait& wait)
{
    std::vector<RecordEdit*> changed;
    for (RecordEdit* record : records)
        if (!record->changes.empty())
            changed.push_back(record);
    std::vector<db::Database*> databases;
    for (RecordEdit* record : changed)
        if (std::find(databases.begin(), databases.end(), record->database) == databases.end())
            databases.push_back(record->database);

    // Every record that is written is locked before any is read again, and stays locked until
    // the end: what is compared is what is overwritten.
    std::vector<std::unique_ptr<LockSet>> held;
    // The locks of each database are taken together and kept in held until the function returns,
    // which covers both the comparison and the writes.
    for (db::Database* database : databases) {
        auto locks = std::make_unique<LockSet>(*database);
        for (RecordEdit* record : changed)
            if (record->database == database && record->id)
                locks->add(record->table, *record->id);
        locks->acquire(wait);
        held.push_back(std::move(locks));
    }

    std::vector<FieldConflict> conflicts;
    for (RecordEdit* record : changed) {
        // A record without a row has nothing to compare against and is only inserted.
        if (!record->id)
            continue;
        db::Table table(*record->database, record->table);
        const auto current = table.readById(*record->id);
        for (const auto& [field, value] : record->changes) {
            // A row gone since it was read compares as an empty value. A field missing from read
            // is added to it as an empty value by the map lookup.
            const db::Value now = current ? current->values[size_t(table.fieldIndex(field))] : db::Value();
            if (now != record->read[field])
                conflicts.push_back({record, field, now});
        }
    }
    // Returning here releases the locks with nothing written, and each record keeps its changes.
    if (!conflicts.empty())
        return conflicts;

    for (db::Database* database : databases) {
        db::Transaction transaction(*database);
        for (RecordEdit* record : changed)
            if (record->database == database)
                write(*record);
        transaction.commit();
    }
    for (RecordEdit* record : changed) {
        db::Table table(*record->database, record->table);
        if (const auto row = table.readById(*record->id))
            for (const auto& field : table.definition().fields)
                record->read[field.name] = row->values[size_t(table.fieldIndex(field.name))];
        record->changes.clear();
    }
    return {};
}

} // namespace tamdesk::kitcore
