#include "PartyRecord.h"

#include "SaleRules.h"

#include "core/Error.h"
#include "core/Text.h"
#include "db/Database.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Text.h"

#include <optional>

namespace tamdesk::subledger {

namespace {

inline constexpr const char* AdjustedReference = "adj";

// The client's (supplier's) fields a posting reads and changes.
struct PartyFields {
    const char* code;
    const char* name;
    const char* salesrep; // nullptr: the side's rows carry none
    const char* balance;
    const char* lastDate;
    const char* last;
    bool lastAccumulates; // the last purchase adds up; the last sale is replaced
    const char* month;
    const char* year;
    const char* lastPaymentDate;
    const char* nsfDate; // nullptr: suppliers have none
};

const PartyFields& fieldsOf(Side side)
{
    static const PartyFields clients{"Cli_code",        "Cli_name",           "Cli_salesrep",
                                     "Cli_current_bal", "Cli_date_last_sale", "Cli_last_sale",
                                     false,             "Cli_sales_mth",      "Cli_sales_ytd",
                                     "Cli_date_last_pmt", "Cli_nsf_date"};
    static const PartyFields suppliers{"Sup_code",        "Sup_name",            nullptr,
                                       "Sup_current_bal", "Sup_date_last_purch", "Sup_last_purch",
                                       true,              "Sup_purch_mth",       "Sup_purch_ytd",
                                       "Sup_date_last_pmt", nullptr};
    return side == Side::Receivables ? clients : suppliers;
}

void updateFigures(db::Database& company, const SaleEntry& entry, const PartyRecord& party, db::Money amount)
{
    if (entry.type == RowType::Sale) {
        updateAfterSale(company, entry.side, party, amount, amount, entry.date);
        return;
    }
    db::Table parties(company, tablesOf(entry.side).parties);
    parties.update(party.id, {{parties.fieldIndex(fieldsOf(entry.side).balance), party.balance + amount}});
}

// The stored values of a row, each cut and normalised as its field holds it.
std::vector<db::Value> rowValues(db::Table& rows, Side side, const SubledgerRow& row)
{
    const std::string prefix = tablesOf(side).rowPrefix;
    std::vector<db::Value> values(rows.definition().fields.size());
    const auto set = [&](const std::string& name, const db::Value& value) {
        const int field = rows.fieldIndex(name);
        values.at(size_t(field)) = rows.normalised(field, value);
    };
    set(tablesOf(side).rowParty, row.party);
    set(prefix + "invoice", row.invoice);
    set(prefix + "ref", row.reference);
    set(prefix + "date", row.date);
    set(prefix + "type", typeCode(row.type));
    set(prefix + "du_date", row.dueDate ? db::Value(*row.dueDate) : db::Value());
    set(prefix + "amount", row.amount);
    set(prefix + "memo", row.memo);
    if (fieldsOf(side).salesrep) {
        set(prefix + "slsm", row.salesrep);
        set(prefix + "pro_tax", row.provincialTax);
        set(prefix + "fed_tax", row.federalTax);
    }
    return values;
}

bool keyTaken(db::Table& rows, const std::vector<db::Value>& values)
{
    std::vector<db::Value> key;
    for (const std::string& field : rows.definition().primaryKey)
        key.push_back(values.at(size_t(rows.fieldIndex(field))));
    return rows.readByKey(key).has_value();
}

// Inserts the row unless its key is taken. The key is looked at first. On the server the insert
// runs in a level of its own, so that a refusal (a row written meanwhile by a writer that does not
// lock the client) leaves the posting's transaction usable. SQLite needs none: the posting's
// transaction holds the file's write lock, so no row can come meanwhile, and a refused insert of
// one row is undone alone, the transaction going on; a level there would copy every page the
// insert touches.
bool insertUnlessTaken(db::Database& company, db::Table& rows, const std::vector<db::Value>& values)
{
    if (keyTaken(rows, values))
        return false;
    std::optional<db::Transaction> level;
    if (company.refusalEndsTransaction())
        level.emplace(company);
    try {
        rows.insert(values);
    } catch (const db::EDBEngineError& error) {
        if (!error.is(db::ErrorCode::KeyViolation))
            throw;
        return false;
    }
    if (level)
        level->commit();
    return true;
}

void insertRow(db::Database& company, const SaleEntry& entry, const std::string& invoice, const PartyRecord& party,
               db::Money amount, int languageId)
{
    SubledgerRow row{party.code,
                     invoice,
                     entry.type == RowType::Sale ? std::string() : entry.reference,
                     entry.date,
                     entry.type,
                     entry.dueDate,
                     amount,
                     entry.memo,
                     party.salesrep,
                     {},
                     {}};
    if (insertRowUnlessTaken(company, entry.side, row))
        return;
    row.reference = AdjustedReference;
    if (!insertRowUnlessTaken(company, entry.side, row))
        throw SaleRefused(l10n::Text{"Invoice %1 already has a row of this type, date and reference, and one with "
                                     "the reference \"adj\".",
                                     "La facture %1 a déjà une ligne de ce type, de cette date et de cette référence, "
                                     "et une autre de référence « adj »."}
                              .in(languageId)
                              .arg(QString::fromStdString(invoice)),
                          EntryField::Reference);
}

} // namespace

std::optional<PartyRecord> findParty(db::Database& company, Side side, std::string_view code)
{
    const PartyFields& names = fieldsOf(side);
    db::Table parties(company, tablesOf(side).parties);
    const auto row = parties.readByKey({db::cutToCharacters(code, CodeLength)});
    if (!row)
        return std::nullopt;
    const auto value = [&](const char* field) { return row->values.at(size_t(parties.fieldIndex(field))); };
    PartyRecord party;
    party.id = row->id;
    party.code = value(names.code).toText();
    party.name = value(names.name).toText();
    if (names.salesrep)
        party.salesrep = value(names.salesrep).toText();
    party.balance = value(names.balance).toMoney();
    party.last = value(names.last).toMoney();
    party.month = value(names.month).toMoney();
    party.year = value(names.year).toMoney();
    return party;
}

bool rowTaken(db::Database& company, Side side, const SubledgerRow& row)
{
    db::Table rows(company, tablesOf(side).rows);
    return keyTaken(rows, rowValues(rows, side, row));
}

bool insertRowUnlessTaken(db::Database& company, Side side, const SubledgerRow& row)
{
    return !insertRowsUnlessTaken(company, side, {row}).has_value();
}

std::optional<size_t> insertRowsUnlessTaken(db::Database& company, Side side, const std::vector<SubledgerRow>& rows)
{
    // One table for every row: its insert statement is made once.
    db::Table table(company, tablesOf(side).rows);
    for (size_t index = 0; index < rows.size(); ++index)
        if (!insertUnlessTaken(company, table, rowValues(table, side, rows[index])))
            return index;
    return std::nullopt;
}

void updateAfterSale(db::Database& company, Side side, const PartyRecord& party, db::Money balanceChange,
                     db::Money amount, db::Date date)
{
    const PartyFields& names = fieldsOf(side);
    db::Table parties(company, tablesOf(side).parties);
    parties.update(party.id, {{parties.fieldIndex(names.balance), party.balance + balanceChange},
                              {parties.fieldIndex(names.lastDate), date},
                              {parties.fieldIndex(names.last), names.lastAccumulates ? party.last + amount : amount},
                              {parties.fieldIndex(names.month), party.month + amount},
                              {parties.fieldIndex(names.year), party.year + amount}});
}

void updateAfterPayment(db::Database& company, Side side, const PartyRecord& party, db::Money change, db::Date date,
                        bool nsf)
{
    const PartyFields& names = fieldsOf(side);
    db::Table parties(company, tablesOf(side).parties);
    db::FieldChanges changes{{parties.fieldIndex(names.balance), party.balance + change},
                             {parties.fieldIndex(names.lastPaymentDate), date}};
    if (nsf && names.nsfDate)
        changes.emplace_back(parties.fieldIndex(names.nsfDate), date);
    parties.update(party.id, changes);
}

void writeParty(db::Database& company, const SaleEntry& entry, const std::string& invoice, const PartyRecord& party,
                db::Money amount, int languageId)
{
    updateFigures(company, entry, party, amount);
    insertRow(company, entry, invoice, party, amount, languageId);
}

} // namespace tamdesk::subledger
