/*
 * Holds the two databases and the tables the document entry reads, and opens them for one session.
 * The constructor only names the fixed tables. open points the databases at the company folder and
 * data root, reads the entry control, creates this session's work table and then opens all four
 * tables, so open must precede any table use. close runs in reverse: tables first, then databases.
 */
#include "Tmz42_dm.h"

#include "companydb/WorkTables.h"
#include "kit/ModuleInstance.h"

namespace tamdesk::inv {

Tmz42_dm::Tmz42_dm(db::Owner& owner) : mz42db(owner), dataRootDb(owner)
{
    setObjectName("Tmz42_dm");
    cli_table.setTableName("cli");
    ivprod_table.setTableName("ivprod");
    slsm_table.setTableName("slsm");
}

void Tmz42_dm::open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int session)
{
    kit::ModuleInstance::pointAt(mz42db, companyFolder);
    kit::ModuleInstance::pointAt(dataRootDb, dataRoot);
    control_ = readEntryControl(mz42db);
    workTable_ = companydb::createWorkTable(mz42db, "fadettmp", session, mz42db, "fadettmp01");
    // The work table's name is known only after it is created, so this table gets its name here,
    // just before the loop opens it.
    fadetTmp_Table.setTableName(workTable_);
    for (db::Dataset* table : {&cli_table, &ivprod_table, &slsm_table, &fadetTmp_Table})
        table->open();
}

void Tmz42_dm::close()
{
    for (db::Dataset* table : {&fadetTmp_Table, &slsm_table, &ivprod_table, &cli_table})
        table->close();
    for (db::Database* database : {&dataRootDb, &mz42db})
        if (database->isOpen())
            database->close();
}

// Opens and closes its own Periods dataset, so it does not disturb any table the form holds open.
QString Tmz42_dm::monthOf(int period)
{
    db::Dataset periods(mz42db);
    periods.setTableName("Periods");
    periods.open();
    const QString month =
        periods.findKey({db::Value(period)}) ? QString::fromStdString(periods["Period_mth"].asText()) : QString();
    periods.close();
    return month;
}

} // namespace tamdesk::inv
