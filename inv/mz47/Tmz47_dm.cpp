/*
 * Keeps two linked tables on the company folder: fahdr headers limited by range to one document
 * type code, and cli rows following the current header's Fahdr_client through DataSource1, so the
 * client moves with every scroll. open must run before showType, showFrom and currentNumber give
 * rows; close shuts the client table before the headers it follows.
 */
#include "Tmz47_dm.h"

namespace tamdesk::inv {

Tmz47_dm::Tmz47_dm(db::Owner& owner) :
    Database1(owner), Table1(Database1), Table3(Database1), DataSource1(&Table1), DataSource3(&Table3)
{
    setObjectName("Tmz47_dm");
    Table1.setTableName("fahdr");
    Table3.setTableName("cli");
    // The client table is slaved to DataSource1, matching cli rows on the current header's
    // Fahdr_client value.
    Table3.setMasterSource(&DataSource1, "Fahdr_client");
}

void Tmz47_dm::open(const std::filesystem::path& companyFolder, DocumentType type)
{
    Database1.setPath(companyFolder);
    Database1.open();
    const std::string doc = documentTypeCode(type);
    Table1.setRange({doc}, {doc});
    Table1.open();
    // The four money fields share one display format, so the bound total edits show two decimals,
    // e.g. 100.00.
    for (const char* total : {"Fahdr_total", "Fahdr_tax1", "Fahdr_tax2", "Fahdr_g_total"})
        Table1.field(total).displayFormat = "#,##0.00";
    Table3.open();
}

void Tmz47_dm::close()
{
    Table3.close();
    Table1.close();
    if (Database1.isOpen())
        Database1.close();
}

void Tmz47_dm::showType(DocumentType type)
{
    const std::string doc = documentTypeCode(type);
    Table1.setRange({doc}, {doc});
    Table1.first();
}

void Tmz47_dm::showFrom(const std::string& doc, const std::string& number)
{
    Table1.refresh();
    // findNearest lands on the given key or, when it is gone, on the next key after it.
    Table1.findNearest({doc, number});
}

std::string Tmz47_dm::currentNumber() const
{
    if (!Table1.isOpen() || Table1.isEmpty())
        return {};
    return Table1.field("Fahdr_invoice").asText();
}

} // namespace tamdesk::inv
