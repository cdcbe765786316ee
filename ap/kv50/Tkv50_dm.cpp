/*
 * Gives the cheque run its company database and the control record. open() binds and opens the
 * database, creates any missing layout and cheque tables, then opens the control record, so it
 * must come before the other calls. close() undoes it.
 */
#include "Tkv50_dm.h"

#include "cheques/ChequeTables.h"

#include "LayoutStore.h"

namespace tamdesk::ap {

Tkv50_dm::Tkv50_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Tkv50_dm");
    Ctrl_table.setTableName("ctrl");
}

void Tkv50_dm::open(const std::filesystem::path& companyFolder)
{
    Database1.setPath(companyFolder);
    Database1.open();
    formlayout::ensureLayoutTables(Database1, formlayout::chequeLayout());
    cheques::createChequeTablesIfMissing(Database1);
    Ctrl_table.open();
}

std::int64_t Tkv50_dm::nextChequeNumber()
{
    // The control record is taken as the first row of ctrl, so the cursor is moved there before
    // reading.
    Ctrl_table.first();
    return Ctrl_table.field("Ctrl_ap_chqno1").asInteger();
}

int Tkv50_dm::chequeNumberLength()
{
    db::Dataset cheques(Database1);
    cheques.setTableName("apchqh");
    cheques.open();
    return cheques.field("Apchqh_cheque").size();
}

void Tkv50_dm::close()
{
    Ctrl_table.close();
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::ap
