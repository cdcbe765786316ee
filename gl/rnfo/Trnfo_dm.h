#pragma once
// Trnfo_dm: the company's statement templates (rnfo), a shown and edited cursor and a second one
// for name checks, and their tag rows (rnfotag). A statement and its tag rows are written together
// in one short transaction: a save replaces the statement's tag rows by the definitions the form
// hands over (under its new name when it was renamed), a delete removes them.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include "WorkTags.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <vector>

namespace tamdesk::db {
class Table;
}

namespace tamdesk::gl {

class Trnfo_dm : public QObject {
public:
    explicit Trnfo_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder);
    void close();

    // The tag rows stored for a statement, in the order of their numbers.
    std::vector<TagRow> storedTags(const QString& name);
    // Whether a statement other than the one being edited has this name.
    bool nameTaken(const QString& name);
    bool nameExists(const QString& name);
    // A new statement `copyName` with the current statement's text and a copy of each of its tag rows.
    void copyCurrent(const QString& copyName);

    // Asked at every save for the definitions to store with the statement.
    std::function<std::vector<TagRow>()> tagsToSave;

    db::Database Database1;
    db::Dataset Table1{Database1};
    db::Dataset Table2{Database1};
    db::DataSource DataSource1{&Table1};

private:
    void writeWithTags(db::Dataset& table, const std::function<void()>& write);
    std::vector<std::int64_t> storedTagIds(const std::string& name);
    // The statement's name as the table holds it (the name typed, for a new one).
    std::string storedName(db::Dataset& table);
    static void insertTagRows(db::Table& tags, const std::string& name, const std::vector<TagRow>& rows);
};

} // namespace tamdesk::gl
