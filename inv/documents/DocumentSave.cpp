#include "DocumentSave.h"

#include "DocumentChecks.h"
#include "DocumentTypeWord.h"
#include "InvoicePosting.h"
#include "InvoicingControl.h"
#include "PaymentRules.h"

#include "kit/core/LockSet.h"
#include "ledger/CheckedPosting.h"
#include "ledger/PostingError.h"
#include "subledger/PartyRecord.h"
#include "subledger/SaleRules.h"

#include "core/Text.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "l10n/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace tamdesk::inv {

namespace {

inline constexpr size_t NumberLength = 10;

// The counters are Integer fields of the control record: the last number they can hold.
inline constexpr std::int64_t LastNumberHeld = std::numeric_limits<std::int32_t>::max();

// A stored date field: a date never given is left empty.
db::Value dateValue(db::Date date)
{
    return date == db::Date() ? db::Value() : db::Value(date);
}

db::Value timeValue(db::Time time)
{
    return time == db::Time() ? db::Value() : db::Value(time);
}

// The values given, in order, each made once in place (a list of values would be copied again).
template <typename... Given>
void addValues(std::vector<db::Value>& values, const Given&... given)
{
    values.reserve(values.size() + sizeof...(given));
    (values.emplace_back(given), ...);
}

std::vector<db::Value> headerValues(const DocumentHeader& h)
{
    std::vector<db::Value> values;
    values.reserve(28 + h.pmt.size() + 3); // the fields before the payments, the payments, the three after
    addValues(values, h.doc, h.invoice, h.client, h.order, h.date, dateValue(h.dueDate), h.slsm, h.shpNom, h.shpAdr1,
              h.shpAdr2, h.shpCity, h.shpCp, h.shpCountry, h.shpTel, h.chargeTo, h.terms, h.po, dateValue(h.dateShp),
              h.shipVia, h.total, h.tax1, h.tax2, h.gTotal, h.memo, dateValue(h.dateOrder), timeValue(h.timeOrder),
              timeValue(h.timeInvoice), h.status);
    for (db::Money amount : h.pmt)
        values.emplace_back(amount);
    addValues(values, h.pmtReceived, h.tender, h.shpProv);
    return values;
}

std::vector<db::Value> lineValues(const DocumentHeader& header, const DocumentLine& l)
{
    std::vector<db::Value> values;
    addValues(values, header.doc, header.invoice, db::Value(), l.lineCode, l.itemCode, l.desc, l.qtyOrder, l.qtyShip,
              l.bo, l.tax1Code, l.tax2Code, l.price, l.discount, l.salesAccnt, l.costAccnt, l.cost, l.total, l.tax1,
              l.tax2, l.binLoc, l.percComm);
    return values;
}

struct Salesrep {
    std::int64_t id = 0;
    db::Money year;
    db::Money month;
};

std::optional<Salesrep> findSalesrep(db::Database& company, const std::string& code)
{
    db::Table salesreps(company, "slsm");
    const auto row = salesreps.readByKey({db::cutToCharacters(code, subledger::CodeLength)},
                                         {db::Table::IdentityField, salesreps.fieldIndex("Slsm_vente_cumul"),
                                          salesreps.fieldIndex("Slsm_vente_mois")});
    if (!row)
        return std::nullopt;
    return Salesrep{(*row)[0].toInt(), (*row)[1].toMoney(), (*row)[2].toMoney()};
}

// The stored order or quote the document was made from: its header's identity and its lines'.
struct Source {
    std::int64_t header = 0;
    std::vector<std::int64_t> lines;
};

std::optional<Source> findSource(db::Database& company, const LoadedDocument& loaded)
{
    const std::vector<db::Value> key{documentTypeCode(loaded.type), db::cutToCharacters(loaded.number, NumberLength)};
    db::Table headers(company, "fahdr");
    const auto header = headers.readByKey(key);
    if (!header)
        return std::nullopt;
    Source source{header->id, {}};
    db::Dataset lines(company);
    lines.setTableName("fadet");
    lines.setRange(key, key);
    lines.open();
    for (lines.first(); !lines.eof(); lines.next())
        source.lines.push_back(lines.bookmark());
    return source;
}

// The tables a save reads and writes, made by each plan and used by the writes that follow it:
// those run in the plan's snapshot, with the books unchanged since it, or after it was made again
// (which made them again), so they write through the tables the plan read.
struct SaveTables {
    explicit SaveTables(db::Database& company)
        : headers(company, "fahdr"), lines(company, "fadet"), receivables(company, subledger::Side::Receivables)
    {
    }
    db::Table headers;
    db::Table lines;
    subledger::PostingTables receivables;
};

// Everything a save reads before it writes, and what it writes: of the control record and the
// header, only what the writes and the locks need.
struct SavePlan {
    std::int64_t controlId = 0;
    std::optional<std::int64_t> counter; // the number the type's counter moves to; none: it stays
    std::string number;
    db::Date date;
    db::Money total; // the sub-total, which the salesrep's figures add
    db::Money gTotal;
    subledger::PartyRecord client;
    std::optional<Salesrep> salesrep;
    std::optional<Source> source;
    db::Money onAccount;
    std::optional<subledger::SubledgerRow> receivable;
    std::optional<ledger::Posting> posting;
    // The header's and lines' rows, checked as fahdr and fadet store them before anything is written.
    std::optional<db::CheckedRow> headerRow;
    std::vector<db::CheckedRow> lineRows;
};

class DocumentSave {
public:
    DocumentSave(db::Database& company, const DocumentToSave& document, int languageId)
        : company_(company), document_(document), languageId_(languageId)
    {
    }

    // The save as the company now stands; DocumentSaveRefused when it cannot be made. Whether the
    // number, and the client's sale of that number, are free is left to the tables' keys when the
    // rows are written: read before, the counter may be one that another workstation is saving
    // under at that moment.
    SavePlan plan(SaveTables& tables) const
    {
        SavePlan plan;
        const InvoicingControl control = readInvoicingControl(company_);
        plan.controlId = control.id;
        const bool invoice = document_.type == DocumentType::Invoice;
        const bool keepsNumber = !invoice && !document_.newNumber && document_.source;
        if (!keepsNumber) {
            if (control.lastNumber(document_.type) >= LastNumberHeld)
                refuseNumbersRunOut(control.lastNumber(document_.type));
            plan.counter = control.lastNumber(document_.type) + 1;
        }
        DocumentHeader header = document_.header; // its type, number and payment amounts set
        header.doc = documentTypeCode(document_.type);
        header.invoice = keepsNumber ? db::cutToCharacters(document_.source->number, NumberLength)
                                     : std::to_string(*plan.counter);
        plan.number = header.invoice;
        plan.date = header.date;
        plan.total = header.total;
        plan.gTotal = header.gTotal;
        checkDocument(company_, document_.type, header, document_.lines, control.rates, languageId_,
                      invoice ? SalesAccountsRead::ByThePosting : SalesAccountsRead::ByTheCheck);
        plan.client = client(tables.receivables.parties);
        if (document_.source) {
            plan.source = findSource(company_, *document_.source);
            if (!plan.source)
                refuse(l10n::Text{"%1 is no longer there: it was saved or deleted on another workstation.",
                                  "%1 n'existe plus : elle a été enregistrée ou supprimée sur un autre poste."},
                       documentName(document_.source->type, document_.source->number, languageId_));
        }
        if (invoice)
            planPosting(plan, control, header);
        planRows(tables, plan, header);
        return plan;
    }

    // The save's writes beside its ledger posting. The number may not be another document's
    // (the source's is free by then: it is deleted first).
    void write(SaveTables& tables, const SavePlan& plan) const
    {
        if (plan.source)
            removeSource(tables, *plan.source);
        if (plan.counter) {
            db::Table ctrl(company_, "ctrl");
            ctrl.update(plan.controlId, {{ctrl.fieldIndex(counterField(document_.type)), *plan.counter}});
        }
        if (!tables.headers.insertUnlessTaken(*plan.headerRow))
            refuse(l10n::Text{"%1 already exists.", "%1 existe déjà."}, name(plan.number));
        for (const db::CheckedRow& line : plan.lineRows)
            tables.lines.insert(line);
        if (!plan.posting)
            return;
        tables.receivables.parties.updateAfterSale(plan.client, plan.onAccount, plan.gTotal, plan.date);
        if (plan.salesrep) {
            db::Table salesreps(company_, "slsm");
            salesreps.update(plan.salesrep->id, {{salesreps.fieldIndex("Slsm_vente_cumul"), plan.salesrep->year + plan.total},
                                                 {salesreps.fieldIndex("Slsm_vente_mois"), plan.salesrep->month + plan.total},
                                                 {salesreps.fieldIndex("Slsm_dern_vente"), plan.total}});
        }
        if (plan.receivable && !tables.receivables.rows.insertUnlessTaken(*plan.receivable))
            refuseTakenReceivable(plan.number);
    }

    [[noreturn]] void refuse(const l10n::Text& text, const QString& argument) const
    {
        throw DocumentSaveRefused(text.in(languageId_).arg(argument));
    }

    template <typename... Arguments>
    [[noreturn]] void refuse(const l10n::Text& text, const Arguments&... arguments) const
    {
        throw DocumentSaveRefused(text.in(languageId_).arg(arguments...));
    }

    // The document as its refusals name it, under the number it is saved as.
    QString name(const std::string& number) const { return documentName(document_.type, number, languageId_); }

private:
    subledger::PartyRecord client(subledger::Parties& clients) const
    {
        auto found = clients.find(document_.header.client);
        if (!found)
            refuse(l10n::Text{"The client %1 does not exist.", "Le client %1 n'existe pas."},
                   QString::fromStdString(document_.header.client));
        return std::move(*found);
    }

    [[noreturn]] void refuseNumbersRunOut(std::int64_t last) const
    {
        const auto text = [&] {
            switch (document_.type) {
            case DocumentType::Order:
                return l10n::Text{"The order numbers have run out: %1 is the last number the control record can hold.",
                                  "Les numéros de commande sont épuisés : %1 est le dernier numéro que le fichier de "
                                  "contrôle peut contenir."};
            case DocumentType::Quote:
                return l10n::Text{"The quote numbers have run out: %1 is the last number the control record can hold.",
                                  "Les numéros de soumission sont épuisés : %1 est le dernier numéro que le fichier de "
                                  "contrôle peut contenir."};
            case DocumentType::Invoice:
                break;
            }
            return l10n::Text{"The invoice numbers have run out: %1 is the last number the control record can hold.",
                              "Les numéros de facture sont épuisés : %1 est le dernier numéro que le fichier de "
                              "contrôle peut contenir."};
        }();
        refuse(text, QString::number(last));
    }

    void planRows(const SaveTables& tables, SavePlan& plan, const DocumentHeader& header) const
    {
        plan.headerRow = tables.headers.checked(headerValues(header));
        plan.lineRows.reserve(document_.lines.size());
        for (const DocumentLine& line : document_.lines)
            plan.lineRows.push_back(tables.lines.checked(lineValues(header, line)));
    }

    // Sets the header's payment amounts when none is given.
    void planPosting(SavePlan& plan, const InvoicingControl& control, DocumentHeader& header) const
    {
        const PaymentKindList& kinds = control.paymentKinds;
        if (std::ranges::all_of(header.pmt, [](db::Money amount) { return amount == db::Money(); }))
            header.pmt = proposedPayments(kinds, control.receivablesAccount, header.gTotal);
        plan.onAccount = amountOnAccount(kinds, header.pmt, control.receivablesAccount);
        plan.salesrep = findSalesrep(company_, header.slsm);
        plan.posting = invoicePosting(header, document_.lines, control, plan.client.name);
        if (plan.onAccount == db::Money())
            return;
        subledger::SubledgerRow row;
        row.party = plan.client.code;
        row.invoice = header.invoice;
        row.date = header.date;
        row.type = subledger::RowType::Sale;
        row.dueDate = header.dueDate;
        row.amount = plan.onAccount;
        row.memo = header.memo;
        row.salesrep = header.slsm;
        row.federalTax = header.tax1;
        row.provincialTax = header.tax2;
        plan.receivable = std::move(row);
    }

    [[noreturn]] void refuseTakenReceivable(const std::string& number) const
    {
        refuse(l10n::Text{"%1 cannot be posted: the client's account already holds a sale of that number on that date.",
                          "%1 ne peut pas être reportée : le compte du client a déjà une vente de ce numéro à cette date."},
               name(number));
    }

    static void removeSource(SaveTables& tables, const Source& source)
    {
        tables.lines.removeRows(source.lines);
        tables.headers.remove(source.header);
    }

    db::Database& company_;
    const DocumentToSave& document_;
    int languageId_;
};

void addLocks(const SavePlan& plan, kitcore::LockSet& locks)
{
    if (plan.counter || plan.posting)
        locks.add("ctrl", plan.controlId);
    if (plan.posting) {
        locks.add("cli", plan.client.id);
        if (plan.salesrep)
            locks.add("slsm", plan.salesrep->id);
    }
    if (plan.source) {
        locks.add("fahdr", plan.source->header);
        for (std::int64_t line : plan.source->lines)
            locks.add("fadet", line);
    }
}

} // namespace

DocumentSaveRefused::DocumentSaveRefused(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

SavedDocument saveDocument(db::Database& company, const DocumentToSave& document, int languageId,
                           kitcore::LockWait& wait)
{
    const DocumentSave save(company, document, languageId);
    std::optional<SaveTables> tables; // the last plan's
    const ledger::CheckedPosting<SavePlan> saving{
        .check =
            [&] {
                tables.emplace(company);
                return save.plan(*tables);
            },
        .lock = addLocks,
        .write = [&](const SavePlan& plan, bool) { save.write(*tables, plan); },
        .refuse =
            [&](const ledger::PostingError& error, const SavePlan& plan) {
                if (error.reason() == ledger::PostingError::Reason::MissingAccount)
                    refuseMissingSalesAccount(document.lines, error.details().account, save.name(plan.number),
                                              languageId);
                save.refuse(l10n::Text{"%1 cannot be posted: %2", "%1 ne peut pas être reportée : %2"},
                            save.name(plan.number), error.reasonText(languageId));
            },
    };
    const SavePlan saved = saving.post(company, wait);
    return SavedDocument{saved.number, saved.onAccount};
}

} // namespace tamdesk::inv
