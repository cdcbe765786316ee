#include "SalePosting.h"

#include "SaleRules.h"

#include "kit/core/LockSet.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "ledger/PreparedPosting.h"

#include "core/Error.h"
#include "core/Text.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Text.h"

#include <algorithm>

namespace tamdesk::subledger {

namespace {

inline constexpr const char* AdjustedReference = "adj";

// The client's (supplier's) figures a posting changes.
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

const PartyFields& partyFieldsOf(Side side)
{
    static const PartyFields clients{"Cli_code",      "Cli_name",      "Cli_salesrep",
                                     "Cli_current_bal", "Cli_date_last_sale", "Cli_last_sale",
                                     false,           "Cli_sales_mth", "Cli_sales_ytd"};
    static const PartyFields suppliers{"Sup_code",        "Sup_name",            nullptr,
                                       "Sup_current_bal", "Sup_date_last_purch", "Sup_last_purch",
                                       true,              "Sup_purch_mth",       "Sup_purch_ytd"};
    return side == Side::Receivables ? clients : suppliers;
}

struct Control {
    int period = 0;
    std::int64_t controlAccount = 0;
};

Control readControl(db::Database& company, Side side)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    return {int(ctrl.field(tablesOf(side).periodField).asInteger()),
            ctrl.field(tablesOf(side).controlAccountField).asInteger()};
}

struct Party {
    std::int64_t id = 0;
    std::vector<db::Value> values;
};

std::optional<Party> findParty(db::Database& company, Side side, const std::string& code)
{
    db::Table parties(company, tablesOf(side).parties);
    if (const auto row = parties.readByKey({db::cutToCharacters(code, 10)}))
        return Party{row->id, row->values};
    return std::nullopt;
}

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// The entry as posted: the invoice cut to its stored size, the row numbers of the rows that carry
// an amount, and which of them (if any) reaches the client and the subledger.
struct Plan {
    Control control;
    std::string invoice;
    std::vector<int> postedRows; // 1-based
    int controlRow = 0;          // 1-based; 0 when no row reaches the subledger
};

class Checks {
public:
    Checks(db::Database& company, const SaleEntry& entry, int languageId)
        : company_(company), entry_(entry), languageId_(languageId)
    {
    }

    Plan plan()
    {
        if (entry_.rows.size() > size_t(MaxSaleRows))
            throw std::invalid_argument("a sale has at most nine rows");
        Plan plan;
        plan.control = readControl(company_, entry_.side);
        plan.invoice = storedInvoice(entry_.invoice);
        if (entry_.side == Side::Receivables) {
            balance();
            invoiceGiven();
            referenceGiven();
        } else {
            invoiceGiven();
            referenceGiven();
            balance();
        }
        for (int row = 1; row <= int(entry_.rows.size()); ++row) {
            const SaleRow& line = entry_.rows[size_t(row - 1)];
            if (!line.hasAmount())
                continue;
            if (line.account != 0 && line.account == plan.control.controlAccount) {
                if (entry_.cash)
                    refuse(EntryMessage::CashOnControl, EntryField::RowAccount, row);
                if (plan.controlRow == 0)
                    plan.controlRow = row;
            }
            plan.postedRows.push_back(row);
        }
        for (int row : plan.postedRows)
            if (entry_.rows[size_t(row - 1)].account == 0)
                throw SaleRefused(l10n::Text{"Row %1 carries an amount but no account.",
                                             "La ligne %1 porte un montant mais aucun compte."}
                                      .in(languageId_)
                                      .arg(row),
                                  EntryField::RowAccount, row);
        return plan;
    }

    // The rules that hang on the client (supplier) and its rows: checked before the posting and
    // again under the client's lock, inside the transaction.
    Party party()
    {
        auto found = findParty(company_, entry_.side, entry_.code);
        if (!found)
            refuse(EntryMessage::UnknownParty, EntryField::Code);
        if (const auto refusal = invoiceRefusal(company_, entry_.side, entry_.type, entry_.code, entry_.invoice))
            refuse(*refusal, EntryField::Invoice);
        return std::move(*found);
    }

    [[noreturn]] void refuse(EntryMessage message, EntryField field, int row = 0) const
    {
        throw SaleRefused(entryMessage(entry_.side, message, languageId_), field, row);
    }

private:
    void balance() const
    {
        db::Money debits;
        db::Money credits;
        for (const SaleRow& row : entry_.rows) {
            debits += row.debit;
            credits += row.credit;
        }
        if (debits != credits)
            refuse(EntryMessage::OutOfBalance, EntryField::RowAccount, 1);
    }
    void invoiceGiven() const
    {
        if (trimmed(entry_.invoice).empty())
            refuse(EntryMessage::InvoiceMissing, EntryField::Invoice);
    }
    void referenceGiven() const
    {
        if (entry_.type != RowType::Sale && trimmed(entry_.reference).empty())
            refuse(EntryMessage::ReferenceMissing, EntryField::Reference);
    }

    db::Database& company_;
    const SaleEntry& entry_;
    int languageId_;
};

std::string accountDescription(db::Table& glm, std::int64_t account)
{
    const auto row = glm.readByKey({account});
    return row ? row->values.at(size_t(glm.fieldIndex("Glm_description"))).toText() : std::string();
}

ledger::Posting ledgerPosting(db::Database& company, const SaleEntry& entry, const Plan& plan,
                              const std::string& partyName)
{
    db::Table glm(company, "glm");
    ledger::Entry posted;
    for (int row : plan.postedRows) {
        const SaleRow& line = entry.rows[size_t(row - 1)];
        ledger::Line made;
        made.account = line.account;
        made.period = plan.control.period;
        made.journal = tablesOf(entry.side).journal;
        made.date = entry.date;
        made.reference = plan.invoice;
        made.amount = line.debit - line.credit;
        made.description = lineDescription(line.description, accountDescription(glm, line.account), entry.memo,
                                           partyName, entry.cash);
        posted.lines.push_back(std::move(made));
    }
    return {{std::move(posted)}, {}};
}

SaleRefused refusalOf(const ledger::PostingError& error, const SaleEntry& entry, const Plan& plan, int languageId)
{
    const auto& details = error.details();
    const int row = details.line > 0 ? plan.postedRows.at(size_t(details.line - 1)) : 1;
    ledger::PostingError::Details unplaced = details;
    unplaced.line = 0;
    QString message = ledger::PostingError(unplaced).message(languageId);
    if (details.line > 0)
        message = l10n::Text{"Row %1: ", "Ligne %1 : "}.in(languageId).arg(row) + message;
    EntryField field = EntryField::RowAccount;
    if (details.reason == ledger::PostingError::Reason::AmountTooLarge)
        field = entry.rows[size_t(row - 1)].debit != db::Money() ? EntryField::RowDebit : EntryField::RowCredit;
    return SaleRefused(message, field, row);
}

class PartyWriter {
public:
    PartyWriter(db::Database& company, const SaleEntry& entry, const Plan& plan, int languageId)
        : company_(company), entry_(entry), plan_(plan), languageId_(languageId),
          amount_(ledger::roundedAmount(signedAmount(entry.side, controlRow().debit, controlRow().credit)))
    {
    }

    void write(const Party& party)
    {
        updateFigures(party);
        insertRow(party);
    }

private:
    const SaleRow& controlRow() const { return entry_.rows[size_t(plan_.controlRow - 1)]; }

    void updateFigures(const Party& party)
    {
        const PartyFields& names = partyFieldsOf(entry_.side);
        db::Table parties(company_, tablesOf(entry_.side).parties);
        const auto current = [&](const char* name) {
            return party.values.at(size_t(parties.fieldIndex(name))).toMoney();
        };
        db::FieldChanges changes{{parties.fieldIndex(names.balance), current(names.balance) + amount_}};
        if (entry_.type == RowType::Sale) {
            changes.emplace_back(parties.fieldIndex(names.lastDate), entry_.date);
            changes.emplace_back(parties.fieldIndex(names.last),
                                 names.lastAccumulates ? current(names.last) + amount_ : amount_);
            changes.emplace_back(parties.fieldIndex(names.month), current(names.month) + amount_);
            changes.emplace_back(parties.fieldIndex(names.year), current(names.year) + amount_);
        }
        parties.update(party.id, changes);
    }

    void insertRow(const Party& party)
    {
        db::Table rows(company_, tablesOf(entry_.side).rows);
        db::Table parties(company_, tablesOf(entry_.side).parties);
        const PartyFields& names = partyFieldsOf(entry_.side);
        const std::string prefix = tablesOf(entry_.side).rowPrefix;
        std::vector<db::Value> values(rows.definition().fields.size());
        const auto set = [&](const char* name, db::Value value) {
            values.at(size_t(rows.fieldIndex(prefix + name))) = rows.normalised(rows.fieldIndex(prefix + name), value);
        };
        set(tablesOf(entry_.side).rowParty + prefix.size(), party.values.at(size_t(parties.fieldIndex(names.code))));
        set("invoice", plan_.invoice);
        set("ref", entry_.type == RowType::Sale ? std::string() : entry_.reference);
        set("date", entry_.date);
        set("type", typeCode(entry_.type));
        set("du_date", entry_.dueDate);
        set("amount", amount_);
        set("memo", entry_.memo);
        if (names.salesrep) {
            set("slsm", party.values.at(size_t(parties.fieldIndex(names.salesrep))));
            set("pro_tax", db::Money());
            set("fed_tax", db::Money());
        }
        if (!tryInsert(rows, values)) {
            set("ref", AdjustedReference);
            if (!tryInsert(rows, values))
                throw SaleRefused(l10n::Text{"Invoice %1 already has a row of this type, date and reference, and "
                                             "one with the reference \"adj\".",
                                             "La facture %1 a déjà une ligne de ce type, de cette date et de cette "
                                             "référence, et une autre de référence « adj »."}
                                      .in(languageId_)
                                      .arg(QString::fromStdString(plan_.invoice)),
                                  EntryField::Reference);
        }
    }

    // Inserts the row unless its key is taken. The key is looked at first; the insert runs in a
    // level of its own, so a refusal (a row written meanwhile by a writer that does not lock the
    // client) leaves the posting's transaction usable on the server too.
    bool tryInsert(db::Table& rows, const std::vector<db::Value>& values)
    {
        const auto& key = rows.definition().primaryKey;
        std::vector<db::Value> keyValues;
        for (const auto& name : key)
            keyValues.push_back(values.at(size_t(rows.fieldIndex(name))));
        if (rows.readByKey(keyValues))
            return false;
        db::Transaction level(company_);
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

    db::Database& company_;
    const SaleEntry& entry_;
    const Plan& plan_;
    int languageId_;
    db::Money amount_;
};

} // namespace

void postSale(db::Database& company, const SaleEntry& entry, int languageId, kitcore::LockWait& wait)
{
    Checks checks(company, entry, languageId);
    const Plan plan = checks.plan();
    const Party party = checks.party();
    const std::string partyName =
        party.values.at(size_t(db::Table(company, tablesOf(entry.side).parties).fieldIndex(partyFieldsOf(entry.side).name)))
            .toText();
    const ledger::Posting posting = ledgerPosting(company, entry, plan, partyName);

    kitcore::LockSet locks(company);
    locks.add(tablesOf(entry.side).parties, party.id);
    try {
        ledger::post(company, posting, locks, wait, [&] {
            const Party locked = checks.party();
            if (locked.id != party.id)
                checks.refuse(EntryMessage::UnknownParty, EntryField::Code);
            if (plan.controlRow != 0)
                PartyWriter(company, entry, plan, languageId).write(locked);
        });
    } catch (const ledger::PostingError& error) {
        throw refusalOf(error, entry, plan, languageId);
    }
}

} // namespace tamdesk::subledger
