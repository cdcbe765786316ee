#include "PartyRecord.h"

#include "SaleRules.h"

#include "core/Error.h"
#include "core/Text.h"
#include "db/Database.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Text.h"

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
};

const PartyFields& fieldsOf(Side side)
{
    static const PartyFields clients{"Cli_code",        "Cli_name",           "Cli_salesrep",
                                     "Cli_current_bal", "Cli_date_last_sale", "Cli_last_sale",
                                     false,             "Cli_sales_mth",      "Cli_sales_ytd"};
    static const PartyFields suppliers{"Sup_code",        "Sup_name",            nullptr,
                                       "Sup_current_bal", "Sup_date_last_purch", "Sup_last_purch",
                                       true,              "Sup_purch_mth",       "Sup_purch_ytd"};
    return side == Side::Receivables ? clients : suppliers;
}

void updateFigures(db::Database& company, const SaleEntry& entry, const PartyRecord& party, db::Money amount)
{
    const PartyFields& names = fieldsOf(entry.side);
    db::Table parties(company, tablesOf(entry.side).parties);
    db::FieldChanges changes{{parties.fieldIndex(names.balance), party.balance + amount}};
    if (entry.type == RowType::Sale) {
        changes.emplace_back(parties.fieldIndex(names.lastDate), entry.date);
        changes.emplace_back(parties.fieldIndex(names.last), names.lastAccumulates ? party.last + amount : amount);
        changes.emplace_back(parties.fieldIndex(names.month), party.month + amount);
        changes.emplace_back(parties.fieldIndex(names.year), party.year + amount);
    }
    parties.update(party.id, changes);
}

// Inserts the row unless its key is taken. The key is looked at first; the insert runs in a level
// of its own, so that a refusal (a row written meanwhile by a writer that does not lock the client)
// leaves the posting's transaction usable on the server too.
bool insertUnlessTaken(db::Database& company, db::Table& rows, const std::vector<db::Value>& values)
{
    std::vector<db::Value> key;
    for (const std::string& field : rows.definition().primaryKey)
        key.push_back(values.at(size_t(rows.fieldIndex(field))));
    if (rows.readByKey(key))
        return false;
    db::Transaction level(company);
    try {
        rows.insert(values);
    } catch (const db::EDBEngineError& error) {
        if (!error.is(db::ErrorCode::KeyViolation))
            throw;
        return false;
    }
    level.commit();
    return true;
}

void insertRow(db::Database& company, const SaleEntry& entry, const std::string& invoice, const PartyRecord& party,
               db::Money amount, int languageId)
{
    db::Table rows(company, tablesOf(entry.side).rows);
    const std::string prefix = tablesOf(entry.side).rowPrefix;
    std::vector<db::Value> values(rows.definition().fields.size());
    const auto set = [&](const std::string& name, const db::Value& value) {
        const int field = rows.fieldIndex(name);
        values.at(size_t(field)) = rows.normalised(field, value);
    };
    set(tablesOf(entry.side).rowParty, party.code);
    set(prefix + "invoice", invoice);
    set(prefix + "ref", entry.type == RowType::Sale ? std::string() : entry.reference);
    set(prefix + "date", entry.date);
    set(prefix + "type", typeCode(entry.type));
    set(prefix + "du_date", entry.dueDate);
    set(prefix + "amount", amount);
    set(prefix + "memo", entry.memo);
    if (fieldsOf(entry.side).salesrep) {
        set(prefix + "slsm", party.salesrep);
        set(prefix + "pro_tax", db::Money());
        set(prefix + "fed_tax", db::Money());
    }
    if (insertUnlessTaken(company, rows, values))
        return;
    set(prefix + "ref", AdjustedReference);
    if (!insertUnlessTaken(company, rows, values))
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

void writeParty(db::Database& company, const SaleEntry& entry, const std::string& invoice, const PartyRecord& party,
                db::Money amount, int languageId)
{
    updateFigures(company, entry, party, amount);
    insertRow(company, entry, invoice, party, amount, languageId);
}

} // namespace tamdesk::subledger
