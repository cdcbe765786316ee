/*
 * Holds the statement tables. Table1 is the browsed and edited cursor; Table2 is a second cursor
 * on the same table, used for name lookups so that Table1 keeps its place. Each write through
 * Table1 goes through writeWithTags, which in one atomic posting removes the statement's old tag
 * rows, performs the write and inserts the definitions from `tagsToSave` under the name the row
 * now holds. open() comes before the other calls.
 */
#include "Trnfo_dm.h"

#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/Table.h"

namespace tamdesk::gl {

namespace {
constexpr const char* TagTable = "rnfotag";
} // namespace

Trnfo_dm::Trnfo_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trnfo_dm");
    // Installed once here, so Table1's writes are wrapped together with its tag rows.
    Table1.writeScope = [this](db::Dataset& table, const std::function<void()>& write) { writeWithTags(table, write); };
}

void Trnfo_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    for (db::Dataset* table : {&Table1, &Table2}) {
        table->setTableName("rnfo");
        table->open();
    }
    Table1.first();
}

void Trnfo_dm::close()
{
    for (db::Dataset* table : {&Table1, &Table2})
        table->close();
    if (Database1.isOpen())
        Database1.close();
}

std::vector<TagRow> Trnfo_dm::storedTags(const QString& name)
{
    std::vector<TagRow> rows;
    db::Dataset tags(Database1);
    tags.setTableName(TagTable);
    tags.open();
    tags.setRange({db::Value(name.toStdString())}, {db::Value(name.toStdString())});
    // The range on the name limits the cursor to this statement's rows; the isEmpty test ends the
    // loop at once when there are none.
    for (tags.first(); !tags.eof() && !tags.isEmpty(); tags.next())
        rows.push_back({int(tags.field("Rnfotag_tag").asInteger()),
                        QString::fromStdString(tags.field("Rnfotag_field_type").asText()),
                        tags.field("Rnfotag_dbcr").asBoolean(), int(tags.field("Rnfotag_total_level").asInteger()),
                        QString::fromStdString(tags.field("Rnfotag_account_list").asText())});
    return rows;
}

std::vector<std::int64_t> Trnfo_dm::storedTagIds(const std::string& name)
{
    std::vector<std::int64_t> ids;
    db::Dataset tags(Database1);
    tags.setTableName(TagTable);
    tags.open();
    tags.setRange({db::Value(name)}, {db::Value(name)});
    // Bookmarks serve as row ids for the locks and the removal in writeWithTags.
    for (tags.first(); !tags.eof() && !tags.isEmpty(); tags.next())
        ids.push_back(tags.bookmark());
    return ids;
}

std::string Trnfo_dm::storedName(db::Dataset& table)
{
    // A row being inserted has no stored copy, so its typed name is the one to use.
    if (table.state() == db::DatasetState::Insert)
        return table.field("Rnfo_name").asText();
    // Otherwise the name is read back from the stored row, because the field may already hold a
    // new, unsaved name.
    db::Table statements(Database1, "rnfo");
    const auto row = statements.readById(table.bookmark());
    return row ? row->values[size_t(statements.fieldIndex("Rnfo_name"))].toText() : std::string();
}

bool Trnfo_dm::nameExists(const QString& name)
{
    // Refreshed first so names saved since the last read are seen; findKey also moves Table2 onto
    // the match, which nameTaken relies on.
    Table2.refresh();
    return Table2.findKey({db::Value(name.toStdString())});
}

bool Trnfo_dm::nameTaken(const QString& name)
{
    if (!nameExists(name))
        return false;
    // When inserting, any match is another statement. When editing, the match is another only if
    // its row differs from the edited one, so keeping a statement's own name is not refused.
    return Table1.state() == db::DatasetState::Insert || Table2.bookmark() != Table1.bookmark();
}

void Trnfo_dm::insertTagRows(db::Table& tags, const std::string& name, const std::vector<TagRow>& rows)
{
    for (const TagRow& row : rows)
        tags.insert({db::Value(name), db::Value(row.tag), db::Value(row.fieldType.toStdString()), db::Value(row.debit),
                     db::Value(row.totalLevel), db::Value(row.accounts.toStdString())});
}

void Trnfo_dm::copyCurrent(const QString& copyName)
{
    // Text and tag rows are read before the posting, so the transaction itself only inserts.
    const std::string text = Table1.field("Rnfo_text").asText();
    const std::vector<TagRow> rows = storedTags(QString::fromStdString(Table1.field("Rnfo_name").asText()));
    kitcore::LockSet noLocks(Database1); // new rows only
    kit::DialogLockWait wait;
    kitcore::postAtomically(Database1, noLocks, wait, [&] {
        db::Table(Database1, "rnfo").insert({db::Value(copyName.toStdString()), db::Value(text)});
        db::Table tags(Database1, TagTable);
        insertTagRows(tags, copyName.toStdString(), rows);
    });
    Table1.refresh();
}

void Trnfo_dm::writeWithTags(db::Dataset& table, const std::function<void()>& write)
{
    // A delete runs while the table browses; its tag rows go with it. The rows stored are those of
    // the name the table holds now: a renamed statement's rows go to its new name.
    const bool removing = table.state() == db::DatasetState::Browse;
    const std::string name = table.field("Rnfo_name").asText();
    // A delete stores no rows, and neither does a save when no provider is set.
    const std::vector<TagRow> kept = removing || !tagsToSave ? std::vector<TagRow>{} : tagsToSave();
    const std::vector<std::int64_t> stored = storedTagIds(storedName(table));
    kitcore::LockSet locks(Database1);
    // Only the old rows are locked; the rows inserted below are new.
    for (std::int64_t id : stored)
        locks.add(TagTable, id);
    kit::DialogLockWait wait;
    kitcore::postAtomically(Database1, locks, wait, [&] {
        db::Table tags(Database1, TagTable);
        // Old rows go first and new rows after the write, all in one posting, so the statement and
        // its tags are written together.
        tags.removeRows(stored);
        write();
        insertTagRows(tags, name, kept);
    });
}

} // namespace tamdesk::gl
