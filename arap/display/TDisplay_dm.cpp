/*
 * Opens the side's party table and its rows table. The rows table follows the party table's
 * current record through the master source on the party code. The data module also supplies the
 * records that the form drags. Two calculated fields are filled by onCalcFields: strType, the row
 * type's name in the current language, and, for clients only, price_name from the price-list names
 * read in open. Whole-list and whole-statement drags read through their own queries, so they do
 * not move Table1 or Table2.
 */
#include "TDisplay_dm.h"

#include "PriceLists.h"
#include "ClientReferences.h"

#include "kit/ModuleInstance.h"

#include "l10n/LanguageManager.h"

namespace tamdesk::arap {

namespace {

QString text(const db::Dataset& rows, const std::string& field)
{
    return QString::fromStdString(rows.field(field).asText());
}

std::optional<QDate> date(const db::Dataset& rows, const std::string& field)
{
    const db::Field& value = rows.field(field);
    // A null date becomes std::nullopt, which statementLine shows as an empty field.
    if (value.isNull())
        return std::nullopt;
    return value.asDate().toQDate();
}

// The statement's order: the rows' key after the client, blanks first on both storages.
std::string statementOrder(const std::string& prefix)
{
    std::string order;
    for (const char* field : {"invoice", "ref", "date", "type"})
        order += (order.empty() ? "" : ", ") + prefix + field + " NULLS FIRST";
    // With the prefix "Car_", this gives "Car_invoice NULLS FIRST, Car_ref NULLS FIRST, Car_date
    // NULLS FIRST, Car_type NULLS FIRST, Car_seq", so seq breaks ties last.
    return order + ", " + prefix + "seq";
}

} // namespace

TDisplay_dm::TDisplay_dm(db::Owner& owner, const DisplaySide& displaySide) : side(displaySide), Database1(owner)
{
    setObjectName(side.dataModuleName);
    const subledger::SideTables& tables = subledger::tablesOf(side.side);
    Table1.setTableName(tables.parties);
    Table2.setTableName(tables.rows);
    // Table2 shows only the rows whose party field matches the party code of DataSource1's current
    // record.
    Table2.setMasterSource(&DataSource1, partyField("code"));
    // strType is what the statement grid's Type column shows. It has room for 20 characters and is
    // not stored.
    Table2.addCalculatedField({"strType", db::FieldType::String, 20, false, db::FieldKind::Calculated});
    Table2.onCalcFields = [this](db::Dataset& rows) {
        rows.field("strType").setAsText(
            rowTypeLabel(side.side, rows.field(rowField("type")).asText(), l10n::currentLanguage()).toStdString());
    };
    if (side.priceList) {
        Table1.addCalculatedField({"price_name", db::FieldType::String, 15, false, db::FieldKind::Calculated});
        Table1.onCalcFields = [this](db::Dataset& parties) {
            const db::Field& list = parties.field("Cli_price_list");
            // A null price list counts as number 0 for priceListName.
            const int number = list.isNull() ? 0 : int(list.asInteger());
            parties.field("price_name").setAsText(priceListName(priceListNames_, number).toStdString());
        };
    }
}

std::string TDisplay_dm::partyField(const char* suffix) const
{
    return subledger::tablesOf(side.side).partyPrefix + std::string(suffix);
}

std::string TDisplay_dm::rowField(const char* suffix) const
{
    return subledger::tablesOf(side.side).rowPrefix + std::string(suffix);
}

void TDisplay_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    // The names are read before the tables open, so price_name has them when the first record is
    // calculated.
    if (side.priceList)
        priceListNames_ = readPriceListNames(Database1);
    Table1.open();
    Table2.open();
    // After opening, every money field of both tables shows thousands separators and two decimals.
    for (db::Dataset* table : {&Table1, &Table2})
        for (const auto& field : table->fields())
            if (field->type() == db::FieldType::Money)
                field->displayFormat = "#,##0.00";
}

void TDisplay_dm::close()
{
    // The detail table closes before its master, and the database is closed only if it is open.
    Table2.close();
    Table1.close();
    if (Database1.isOpen())
        Database1.close();
}

bool TDisplay_dm::showParty(const std::string& code)
{
    // Returns true when the code is found. For an empty or unknown code, it moves to the first
    // record and returns false.
    if (!code.empty() && Table1.findKey({db::Value(code)}))
        return true;
    Table1.first();
    return false;
}

int TDisplay_dm::partyPlace()
{
    // An empty table gives place 0 without running a query.
    if (Table1.isEmpty())
        return 0;
    const subledger::SideTables& tables = subledger::tablesOf(side.side);
    db::Dataset before(Database1);
    // Counts the codes strictly below the current one. With codes A, B and C and the table on C,
    // the place is 2.
    before.setSql("SELECT COUNT(*) FROM " + std::string(tables.parties) + " WHERE " + partyField("code") + " < :code");
    before.setParam("code", Table1.field(partyField("code")).value());
    before.open();
    const int place = int(before.fields().front()->asInteger());
    before.close();
    return place;
}

CardFields TDisplay_dm::card(const db::Dataset& parties) const
{
    CardFields card;
    const auto names = cardFieldNames(side.side);
    for (size_t i = 0; i < card.size(); ++i)
        card[i] = text(parties, names[i]);
    return card;
}

CardFields TDisplay_dm::currentCard() const
{
    return card(Table1);
}

void TDisplay_dm::forEachCard(const std::function<void(const CardFields&)>& take)
{
    const auto names = cardFieldNames(side.side);
    std::string columns;
    for (const std::string& name : names)
        columns += (columns.empty() ? "" : ", ") + name;
    db::Dataset parties(Database1);
    parties.setSql("SELECT " + columns + " FROM " + subledger::tablesOf(side.side).parties + " ORDER BY "
                   + partyField("code"));
    parties.open();
    // The isEmpty test also ends the loop at once when the query returns no rows.
    for (parties.first(); !parties.eof() && !parties.isEmpty(); parties.next())
        take(card(parties));
    parties.close();
}

StatementRow TDisplay_dm::statementRow(const db::Dataset& rows) const
{
    StatementRow row;
    row.party = text(rows, subledger::tablesOf(side.side).rowParty);
    row.invoice = text(rows, rowField("invoice"));
    row.reference = text(rows, rowField("ref"));
    if (side.side == subledger::Side::Receivables)
        row.salesrep = text(rows, "Car_slsm");
    row.date = date(rows, rowField("date"));
    row.type = text(rows, rowField("type"));
    row.dueDate = date(rows, rowField("du_date"));
    row.amount = rows.field(rowField("amount")).asMoney();
    return row;
}

StatementRow TDisplay_dm::currentStatementRow() const
{
    return statementRow(Table2);
}

void TDisplay_dm::forEachStatementRow(const std::function<void(const StatementRow&)>& take)
{
    const subledger::SideTables& tables = subledger::tablesOf(side.side);
    std::string columns = std::string(tables.rowParty) + ", " + rowField("invoice") + ", " + rowField("ref") + ", "
        + rowField("date") + ", " + rowField("type") + ", " + rowField("du_date") + ", " + rowField("amount");
    // Car_slsm is selected only for receivables, matching what statementRow reads on that side.
    if (side.side == subledger::Side::Receivables)
        columns += ", Car_slsm";
    db::Dataset rows(Database1);
    rows.setSql("SELECT " + columns + " FROM " + tables.rows + " WHERE " + tables.rowParty + " = :party ORDER BY "
                + statementOrder(tables.rowPrefix));
    // The statement belongs to Table1's current party, found by its code.
    rows.setParam("party", Table1.field(partyField("code")).value());
    rows.open();
    for (rows.first(); !rows.eof() && !rows.isEmpty(); rows.next())
        take(statementRow(rows));
    rows.close();
}

} // namespace tamdesk::arap
