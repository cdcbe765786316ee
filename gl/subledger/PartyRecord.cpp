#include "PartyRecord.h"

#include "SaleRules.h"

#include "core/Error.h"
#include "core/Text.h"
#include "db/Database.h"
#include "db/PerDefinition.h"
#include "db/Table.h"
#include "l10n/Text.h"

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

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

void updateFigures(Parties& parties, const SaleEntry& entry, const PartyRecord& party, db::Money amount)
{
    if (entry.type == RowType::Sale)
        parties.updateAfterSale(party, amount, amount, entry.date);
    else
        parties.addToBalance(party, amount);
}

void insertRow(SubledgerRows& rows, const SaleEntry& entry, const std::string& invoice, const PartyRecord& party,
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
    if (rows.insertUnlessTaken(row))
        return;
    row.reference = AdjustedReference;
    if (!rows.insertUnlessTaken(row))
        throw SaleRefused(l10n::Text{"Invoice %1 already has a row of this type, date and reference, and one with "
                                     "the reference \"adj\".",
                                     "La facture %1 a déjà une ligne de ce type, de cette date et de cette référence, "
                                     "et une autre de référence « adj »."}
                              .in(languageId)
                              .arg(QString::fromStdString(invoice)),
                          EntryField::Reference);
}

} // namespace

// Where each field a search reads and a payment writes sits in the side's table (-1: the side has
// no such field).
struct Parties::Layout {
    int code, name, salesrep, balance, lastDate, last, month, year, lastPaymentDate, nsfDate;
    std::vector<int> read; // what a search reads, in PartyRecord's order
};

// Worked out once per definition of the side's table (db::perDefinition: a table is one side's).
Parties::Parties(db::Database& company, Side side)
    : side_(side), parties_(std::make_unique<db::Table>(company, tablesOf(side).parties)),
      layout_(db::perDefinition(parties_->info(), [side](const db::TableInfo& table) {
          const PartyFields& names = fieldsOf(side);
          const auto at = [&](const char* field) { return field ? table.fieldIndex(field) : -1; };
          Layout made{at(names.code),  at(names.name),  at(names.salesrep), at(names.balance),
                      at(names.lastDate), at(names.last), at(names.month),    at(names.year),
                      at(names.lastPaymentDate), at(names.nsfDate), {}};
          made.read = {db::Table::IdentityField, made.code, made.name, made.balance, made.last, made.month, made.year};
          if (made.salesrep >= 0)
              made.read.push_back(made.salesrep);
          return made;
      }))
{
}

Parties::~Parties() = default;

std::optional<PartyRecord> Parties::find(std::string_view code)
{
    // The code is the whole key: one row at most.
    const auto row = parties_->readByKey({db::cutToCharacters(code, CodeLength)}, layout_->read);
    if (!row)
        return std::nullopt;
    const std::vector<db::Value>& values = *row;
    PartyRecord party;
    party.id = values[0].toInt();
    party.code = values[1].toText();
    party.name = values[2].toText();
    party.balance = values[3].toMoney();
    party.last = values[4].toMoney();
    party.month = values[5].toMoney();
    party.year = values[6].toMoney();
    if (values.size() > 7)
        party.salesrep = values[7].toText();
    return party;
}

void Parties::updateAfterSale(const PartyRecord& party, db::Money balanceChange, db::Money amount, db::Date date)
{
    const Layout& at = *layout_;
    parties_->update(party.id, {{at.balance, party.balance + balanceChange},
                                {at.lastDate, date},
                                {at.last, fieldsOf(side_).lastAccumulates ? party.last + amount : amount},
                                {at.month, party.month + amount},
                                {at.year, party.year + amount}});
}

void Parties::updateAfterPayment(const PartyRecord& party, db::Money change, db::Date date, bool nsf)
{
    const Layout& at = *layout_;
    db::FieldChanges changes{{at.balance, party.balance + change}, {at.lastPaymentDate, date}};
    if (nsf && at.nsfDate >= 0)
        changes.emplace_back(at.nsfDate, date);
    parties_->update(party.id, changes);
}

void Parties::addToBalance(const PartyRecord& party, db::Money change)
{
    parties_->update(party.id, {{layout_->balance, party.balance + change}});
}

std::optional<PartyRecord> findParty(db::Database& company, Side side, std::string_view code)
{
    return Parties(company, side).find(code);
}

std::optional<size_t> insertRowsUnlessTaken(SubledgerRows& table, const std::vector<db::CheckedRow>& rows)
{
    for (size_t index = 0; index < rows.size(); ++index)
        if (!table.insertUnlessTaken(rows[index]))
            return index;
    return std::nullopt;
}

namespace {

// The member of a subledger row that a field of the side's table takes (None: the row gives no
// value, as for the sequence number, which the insert takes).
enum class RowMember {
    None,
    Party,
    Invoice,
    Reference,
    Date,
    Type,
    DueDate,
    Amount,
    Memo,
    Salesrep,
    ProvincialTax,
    FederalTax
};

// Hands `take` the member of `row` that a field takes, as the row holds it (a blank value for None
// and for no due date): the one place that tells the members apart, whether a caller makes one value
// or appends a row's values where they are to stay.
template <typename Take>
decltype(auto) withMember(const SubledgerRow& row, RowMember member, const Take& take)
{
    switch (member) {
    case RowMember::Party: return take(row.party);
    case RowMember::Invoice: return take(row.invoice);
    case RowMember::Reference: return take(row.reference);
    case RowMember::Date: return take(row.date);
    case RowMember::Type: return take(typeCode(row.type));
    case RowMember::DueDate: return row.dueDate ? take(*row.dueDate) : take(db::Value());
    case RowMember::Amount: return take(row.amount);
    case RowMember::Memo: return take(row.memo);
    case RowMember::Salesrep: return take(row.salesrep);
    case RowMember::ProvincialTax: return take(row.provincialTax);
    case RowMember::FederalTax: return take(row.federalTax);
    case RowMember::None: break;
    }
    return take(db::Value());
}

db::Value memberValue(const SubledgerRow& row, RowMember member)
{
    return withMember(row, member, [](const auto& value) { return db::Value(value); });
}

} // namespace

// Where the fields a search reads sit in the side's table, the member each field takes, and the
// positions of the key's fields.
struct SubledgerRows::Layout {
    int type, amount;
    std::vector<RowMember> members; // in field order
    std::vector<int> key;
    std::vector<int> amountAlone; // what an invoice's balance reads of its rows
};

// Worked out once per definition of the side's table (db::perDefinition: a table is one side's).
SubledgerRows::SubledgerRows(db::Database& company, Side side)
    : company_(company), rows_(std::make_unique<db::Table>(company, tablesOf(side).rows)),
      layout_(db::perDefinition(rows_->info(), [side](const db::TableInfo& table) {
          const std::string prefix = tablesOf(side).rowPrefix;
          const auto at = [&](const std::string& name) { return table.fieldIndex(name); };
          Layout made{at(prefix + "type"), at(prefix + "amount"),
                      std::vector<RowMember>(table.definition.fields.size(), RowMember::None), {}, {}};
          made.amountAlone = {made.amount};
          const auto member = [&](const std::string& name, RowMember taken) { made.members[size_t(at(name))] = taken; };
          member(tablesOf(side).rowParty, RowMember::Party);
          member(prefix + "invoice", RowMember::Invoice);
          member(prefix + "ref", RowMember::Reference);
          member(prefix + "date", RowMember::Date);
          member(prefix + "type", RowMember::Type);
          member(prefix + "du_date", RowMember::DueDate);
          member(prefix + "amount", RowMember::Amount);
          member(prefix + "memo", RowMember::Memo);
          if (fieldsOf(side).salesrep) {
              member(prefix + "slsm", RowMember::Salesrep);
              member(prefix + "pro_tax", RowMember::ProvincialTax);
              member(prefix + "fed_tax", RowMember::FederalTax);
          }
          for (const std::string& field : table.definition.primaryKey)
              made.key.push_back(at(field));
          return made;
      }))
{
}

SubledgerRows::~SubledgerRows() = default;

// The values of a row in field order, as the row gives them: the insert cuts and normalises each.
std::vector<db::Value> SubledgerRows::values(const SubledgerRow& row) const
{
    std::vector<db::Value> values;
    values.reserve(layout_->members.size());
    for (const RowMember member : layout_->members)
        withMember(row, member, [&values](const auto& value) { values.emplace_back(value); });
    return values;
}

namespace {

// Whether two rows give a field taking `member` the same value.
bool sameMember(const SubledgerRow& row, const SubledgerRow& other, RowMember member)
{
    switch (member) {
    case RowMember::Party: return row.party == other.party;
    case RowMember::Invoice: return row.invoice == other.invoice;
    case RowMember::Reference: return row.reference == other.reference;
    case RowMember::Date: return row.date == other.date;
    case RowMember::Type: return row.type == other.type;
    case RowMember::DueDate: return row.dueDate == other.dueDate;
    case RowMember::Amount: return row.amount == other.amount;
    case RowMember::Memo: return row.memo == other.memo;
    case RowMember::Salesrep: return row.salesrep == other.salesrep;
    case RowMember::ProvincialTax: return row.provincialTax == other.provincialTax;
    case RowMember::FederalTax: return row.federalTax == other.federalTax;
    case RowMember::None: break;
    }
    return true;
}

} // namespace

// The stored values of a row's key after its party (the key's first field), in the key's order:
// a party's rows are read by their party, and their keys compared without it. A field the row
// gives the same value as `before` (when given) is copied from `before`'s key: the rows of one
// payment differ by their invoice alone.
std::vector<db::Value> SubledgerRows::keyValues(const SubledgerRow& row, const RowAndKey& before) const
{
    std::vector<db::Value> key;
    key.reserve(layout_->key.size() - 1);
    for (size_t at = 1; at < layout_->key.size(); ++at) {
        const int field = layout_->key[at];
        const RowMember member = layout_->members[size_t(field)];
        if (before.row && sameMember(row, *before.row, member))
            key.push_back((*before.key)[at - 1]);
        else
            key.push_back(rows_->normalised(field, memberValue(row, member)));
    }
    return key;
}

namespace {

// The invoice of a key without its party (its first field), by which a party's keys are found.
std::string_view invoiceOf(const std::vector<db::Value>& key)
{
    const std::string* text = key[0].text();
    return text ? std::string_view(*text) : std::string_view();
}

struct HashOfInvoice {
    size_t operator()(const std::vector<db::Value>& key) const { return std::hash<std::string_view>{}(invoiceOf(key)); }
};

// A party's keys of the rows looked at, without the party (its rows of one invoice share a
// bucket), each with the position of the first row that has it.
using FirstOfKey = std::unordered_map<std::vector<db::Value>, size_t, HashOfInvoice>;

} // namespace

SubledgerRows::Held SubledgerRows::held(const std::vector<SubledgerRow>& rows)
{
    // The key leads with the party, then the invoice. Each party's rows looked at are gathered
    // first, a row whose key an earlier one has taken by that one; then the party's stored keys
    // and amounts are read once, each stored key taking the first row that has it. A party's
    // stored rows are many, the rows looked at few: the stored keys are looked up, not kept. The
    // keys read by their party hold it exactly as the rows' keys do: they are compared without it.
    std::map<std::string, std::vector<size_t>> positionsByParty;
    std::vector<size_t>* positions = nullptr; // the party of the row before, whose rows come in a run
    for (size_t index = 0; index < rows.size(); ++index) {
        if (index == 0 || rows[index].party != rows[index - 1].party)
            positions = &positionsByParty[rows[index].party];
        positions->push_back(index);
    }
    std::vector<int> read(layout_->key.begin() + 1, layout_->key.end());
    read.push_back(layout_->amount);
    Held held;
    for (const auto& [party, positions] : positionsByParty) {
        FirstOfKey firstOfKey;
        RowAndKey before;
        for (const size_t index : positions) {
            const auto [first, added] = firstOfKey.try_emplace(keyValues(rows[index], before), index);
            if (!added)
                held.taken.insert(index);
            before = {&rows[index], &first->first}; // a map's keys stay where they are
        }
        std::map<std::string, db::Money>& balances = held.balances[party];
        const db::Value storedParty = rows_->normalised(layout_->key.front(), db::Value(party));
        rows_->forEachByKeyPrefix({storedParty}, read, [&](std::vector<db::Value>& values) {
            addToInvoiceBalance(balances, values[0], values.back());
            values.pop_back(); // the key alone
            if (const auto first = firstOfKey.find(values); first != firstOfKey.end())
                held.taken.insert(first->second);
        });
    }
    return held;
}

bool SubledgerRows::saleExists(std::string_view code, std::string_view invoice)
{
    const std::string sale = typeCode(RowType::Sale);
    for (const auto& row : rows_->readByKeyPrefix({storedCode(code), storedInvoice(invoice)}, {layout_->type}))
        if (row[0].toText() == sale)
            return true;
    return false;
}

// The invoice is the whole of what the key's second field holds: only the amounts are read.
db::Money SubledgerRows::invoiceBalance(std::string_view code, std::string_view invoice)
{
    std::vector<db::Value> key; // made in place: a list would copy each value
    key.reserve(2);
    key.emplace_back(storedCode(code));
    key.emplace_back(storedInvoice(invoice));
    db::Money balance;
    rows_->forEachByKeyPrefix(key, layout_->amountAlone,
                              [&balance](const std::vector<db::Value>& row) { balance += row[0].toMoney(); });
    return balance;
}

std::map<std::string, db::Money> SubledgerRows::invoiceBalances(std::string_view code,
                                                                const std::set<std::string>& invoices)
{
    std::map<std::string, db::Money> balances;
    for (const std::string& invoice : invoices) {
        const auto [at, added] = balances.try_emplace(storedInvoice(invoice));
        if (added) // two numbers that are one once cut: its rows are counted once
            at->second = invoiceBalance(code, at->first);
    }
    return balances;
}

// The table's key refuses a row whose key is taken (and the table looks first for a key with a
// blank field, which the key lets repeat).
bool SubledgerRows::insertUnlessTaken(const SubledgerRow& row)
{
    return rows_->insertUnlessTaken(values(row)).has_value();
}

db::CheckedRow SubledgerRows::checked(const SubledgerRow& row) const
{
    return rows_->checked(values(row));
}

bool SubledgerRows::insertUnlessTaken(const db::CheckedRow& row)
{
    return rows_->insertUnlessTaken(row).has_value();
}

void writeParty(PostingTables& tables, const SaleEntry& entry, const std::string& invoice, const PartyRecord& party,
                db::Money amount, int languageId)
{
    updateFigures(tables.parties, entry, party, amount);
    insertRow(tables.rows, entry, invoice, party, amount, languageId);
}

} // namespace tamdesk::subledger
