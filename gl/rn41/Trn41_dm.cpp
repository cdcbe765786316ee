/*
 * The chart's data module holds two cursors over glm on the company database and a second database
 * for the data root. open points both databases at their folders before it opens the cursors, and
 * close closes the cursors before the databases. newAccountDefaults fills a new record's type and
 * sets its empty amount columns to zero.
 */
#include "Trn41_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn41_dm::Trn41_dm(db::Owner& owner) : Database1(owner), DataRoot(owner)
{
    setObjectName("Trn41_dm");
    for (db::Dataset* table : {&Table1, &Table2})
        table->setTableName("glm");
}

void Trn41_dm::open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    kit::ModuleInstance::pointAt(DataRoot, dataRoot);
    Table1.open();
    Table2.open();
}

void Trn41_dm::close()
{
    Table1.close();
    Table2.close();
    // Only an open database is closed, so close may run even when open never did or stopped
    // partway.
    for (db::Database* database : {&Database1, &DataRoot})
        if (database->isOpen())
            database->close();
}

void Trn41_dm::newAccountDefaults(const QString& type)
{
    Table1.field("Glm_type").setAsText(type.toStdString());
    // The budget, current and last-year columns start at 0, never empty.
    for (const auto& field : Table1.fields())
        if (field->type() == db::FieldType::Money && field->isNull())
            field->setAsMoney(db::Money());
}

} // namespace tamdesk::gl
