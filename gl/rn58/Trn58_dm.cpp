/*
 * Opens one domain's designer tables in the data root. The catalogue is opened first, and for the
 * general ledger each row's old field name is renamed and posted. Then two cursors are opened on
 * the same definitions table, and the first is placed on its first row. close shuts the three
 * cursors before it closes the database.
 */
#include "Trn58_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn58_dm::Trn58_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn58_dm");
}

void Trn58_dm::open(const std::filesystem::path& dataRoot, const DesignerTables& tables, bool generalLedger)
{
    kit::ModuleInstance::pointAt(Database1, dataRoot);
    Catalogue.setTableName(tables.catalogue.toStdString());
    Catalogue.open();
    // Each row whose name changes is edited and posted at once; unchanged rows are skipped.
    if (generalLedger)
        for (Catalogue.first(); !Catalogue.eof(); Catalogue.next()) {
            const QString name = QString::fromStdString(Catalogue.field("Glrpth_field_name").asText());
            const QString renamed = currentCatalogueName(name);
            if (renamed == name)
                continue;
            Catalogue.edit();
            Catalogue.field("Glrpth_field_name").setAsText(renamed.toStdString());
            Catalogue.post();
        }
    // The rename walk leaves the catalogue at its end, so it is rewound here.
    Catalogue.first();
    for (db::Dataset* table : {&Table1, &Table2}) {
        table->setTableName(tables.definitions.toStdString());
        table->open();
    }
    Table1.first();
}

void Trn58_dm::close()
{
    for (db::Dataset* table : {&Table1, &Table2, &Catalogue})
        table->close();
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::gl
