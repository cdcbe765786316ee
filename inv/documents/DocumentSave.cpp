#include "DocumentSave.h"

#include "DocumentChecks.h"
#include "InvoicePosting.h"
#include "InvoicingControl.h"
#include "PaymentRules.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "ledger/PostingWriter.h"
#include "ledger/PreparedPosting.h"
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

QString documentName(DocumentType type, const std::string& number, int languageId)
{
    const auto text = [&] {
        switch (type) {
        case DocumentType::Order:
            return l10n::Text{"Order %1", "La commande %1"};
        case DocumentType::Quote:
            return l10n::Text{"Quote %1", "La soumission %1"};
        case DocumentType::Invoice:
            break;
        }
        return l10n::Text{"Invoice %1", "La facture %1"};
    }();
    return text.in(languageId).arg(QString::fromStdString(number));
}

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

std::vector<db::Value> headerValues(const DocumentHeader& h)
{
    std::vector<db::Value> values{h.doc,          h.invoice,         h.client,          h.order,
                                  h.date,         dateValue(h.dueDate), h.slsm,         h.shpNom,
                                  h.shpAdr1,      h.shpAdr2,         h.shpCity,         h.shpCp,
                                  h.shpCountry,   h.shpTel,          h.chargeTo,        h.terms,
                                  h.po,           dateValue(h.dateShp), h.shipVia,      h.total,
                                  h.tax1,         h.tax2,            h.gTotal,          h.memo,
                                  dateValue(h.dateOrder), timeValue(h.timeOrder), timeValue(h.timeInvoice), h.status};
    for (db::Money amount : h.pmt)
        values.emplace_back(amount);
    values.insert(values.end(), {h.pmtReceived, h.tender, h.shpProv});
    return values;
}

std::vector<db::Value> lineValues(const DocumentHeader& header, const DocumentLine& l)
{
    return {header.doc, header.invoice, db::Value(), l.lineCode,  l.itemCode,   l.desc,      l.qtyOrder,
            l.qtyShip,  l.bo,           l.tax1Code,  l.tax2Code,  l.price,      l.discount,  l.salesAccnt,
            l.costAccnt, l.cost,        l.total,     l.tax1,      l.tax2,       l.binLoc,    l.percComm};
}

struct Salesrep {
    std::int64_t id = 0;
    db::Money year;
    db::Money month;
    friend bool operator==(const Salesrep&, const Salesrep&) = default;
};

std::optional<Salesrep> findSalesrep(db::Database& company, const std::string& code)
{
    db::Table salesreps(company, "slsm");
    const auto row = salesreps.readByKey({db::cutToCharacters(code, subledger::CodeLength)});
    if (!row)
        return std::nullopt;
    const auto money = [&](const char* field) { return row->values.at(size_t(salesreps.fieldIndex(field))).toMoney(); };
    return Salesrep{row->id, money("Slsm_vente_cumul"), money("Slsm_vente_mois")};
}

// The stored order or quote the document was made from: its header's identity and its lines'.
struct Source {
    std::int64_t header = 0;
    std::vector<std::int64_t> lines;
    friend bool operator==(const Source&, const Source&) = default;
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

// Everything a save reads before it writes. What decides the writes (the control record, the
// client and salesrep rows, the source) is read again under the locks, inside the transaction.
struct SavePlan {
    InvoicingControl control;
    bool movesCounter = false;
    DocumentHeader header; // its type, number and payment amounts set
    subledger::PartyRecord client;
    std::optional<Salesrep> salesrep;
    std::optional<Source> source;
    db::Money onAccount;
    std::optional<subledger::SubledgerRow> receivable;
    std::optional<ledger::Posting> posting;

    // Whether a plan made later would write the same: the counter, accounts and rows it locks.
    bool writesAsPlanned(const SavePlan& later) const
    {
        return control == later.control && client.id == later.client.id && client.name == later.client.name
               && salesrep.has_value() == later.salesrep.has_value()
               && (!salesrep || salesrep->id == later.salesrep->id) && source == later.source;
    }
};

class DocumentSave {
public:
    DocumentSave(db::Database& company, const DocumentToSave& document, int languageId)
        : company_(company), document_(document), languageId_(languageId)
    {
    }

    // The save as the company now stands; DocumentSaveRefused when it cannot be made. Whether the
    // number is free, and the client's account free of a sale of that number and date, the writes
    // decide under the locks: read before them, the counter may be one that another workstation is
    // saving under at that moment.
    SavePlan plan() const
    {
        SavePlan plan;
        plan.control = readInvoicingControl(company_);
        const bool invoice = document_.type == DocumentType::Invoice;
        const bool keepsNumber = !invoice && !document_.newNumber && document_.source;
        plan.movesCounter = !keepsNumber;
        if (plan.movesCounter && plan.control.lastNumber(document_.type) >= LastNumberHeld)
            refuseNumbersRunOut(plan.control.lastNumber(document_.type));
        plan.header = document_.header;
        plan.header.doc = documentTypeCode(document_.type);
        plan.header.invoice = keepsNumber ? db::cutToCharacters(document_.source->number, NumberLength)
                                          : std::to_string(plan.control.lastNumber(document_.type) + 1);
        checkDocument(company_, plan.header, document_.lines, plan.control.rates, name(plan.header), languageId_);
        plan.client = client();
        if (document_.source) {
            plan.source = findSource(company_, *document_.source);
            if (!plan.source)
                refuse(l10n::Text{"%1 is no longer there: it was saved or deleted on another workstation.",
                                  "%1 n'existe plus : elle a été enregistrée ou supprimée sur un autre poste."},
                       documentName(document_.source->type, document_.source->number, languageId_));
        }
        if (invoice)
            planPosting(plan);
        return plan;
    }

    void write(const SavePlan& plan, const std::optional<ledger::PreparedPosting>& prepared) const
    {
        if (prepared)
            ledger::writePosting(company_, *prepared);
        if (plan.source)
            removeSource(*plan.source);
        if (plan.movesCounter) {
            db::Table ctrl(company_, "ctrl");
            ctrl.update(plan.control.id, {{ctrl.fieldIndex(counterField(document_.type)),
                                           plan.control.lastNumber(document_.type) + 1}});
        }
        // The key refuses a number that is another document's; the source's is free by now.
        if (!db::Table(company_, "fahdr").insertUnlessTaken(headerValues(plan.header)))
            refuse(l10n::Text{"%1 already exists.", "%1 existe déjà."}, name(plan.header));
        db::Table lines(company_, "fadet");
        for (const DocumentLine& line : document_.lines)
            lines.insert(lineValues(plan.header, line));
        if (!plan.posting)
            return;
        const DocumentHeader& header = plan.header;
        subledger::updateAfterSale(company_, subledger::Side::Receivables, plan.client, plan.onAccount,
                                   header.gTotal, header.date);
        if (plan.salesrep) {
            db::Table salesreps(company_, "slsm");
            salesreps.update(plan.salesrep->id, {{salesreps.fieldIndex("Slsm_vente_cumul"), plan.salesrep->year + header.total},
                                                 {salesreps.fieldIndex("Slsm_vente_mois"), plan.salesrep->month + header.total},
                                                 {salesreps.fieldIndex("Slsm_dern_vente"), header.total}});
        }
        if (plan.receivable
            && !subledger::insertRowUnlessTaken(company_, subledger::Side::Receivables, *plan.receivable))
            refuseTakenReceivable(header);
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

    QString name(const DocumentHeader& header) const { return documentName(document_.type, header.invoice, languageId_); }

private:
    subledger::PartyRecord client() const
    {
        auto found = subledger::findParty(company_, subledger::Side::Receivables, document_.header.client);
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

    void planPosting(SavePlan& plan) const
    {
        DocumentHeader& header = plan.header;
        const PaymentKindList& kinds = plan.control.paymentKinds;
        if (std::ranges::all_of(header.pmt, [](db::Money amount) { return amount == db::Money(); }))
            header.pmt = proposedPayments(kinds, plan.control.receivablesAccount, header.gTotal);
        plan.onAccount = amountOnAccount(kinds, header.pmt, plan.control.receivablesAccount);
        plan.salesrep = findSalesrep(company_, header.slsm);
        plan.posting = invoicePosting(header, document_.lines, plan.control, plan.client.name);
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

    [[noreturn]] void refuseTakenReceivable(const DocumentHeader& header) const
    {
        refuse(l10n::Text{"%1 cannot be posted: the client's account already holds a sale of that number on that date.",
                          "%1 ne peut pas être reportée : le compte du client a déjà une vente de ce numéro à cette date."},
               name(header));
    }

    void removeSource(const Source& source) const
    {
        db::Table(company_, "fadet").removeRows(source.lines);
        db::Table(company_, "fahdr").remove(source.header);
    }

    db::Database& company_;
    const DocumentToSave& document_;
    int languageId_;
};

void addLocks(const SavePlan& plan, kitcore::LockSet& locks)
{
    if (plan.movesCounter || plan.posting)
        locks.add("ctrl", plan.control.id);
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

// One attempt: nothing is written (and the caller tries again) when what the save locks changed
// between its first reading and the locks, as when another workstation took the number meanwhile.
std::optional<SavedDocument> saveAsRead(db::Database& company, const DocumentToSave& document, int languageId,
                                        kitcore::LockWait& wait)
{
    const DocumentSave save(company, document, languageId);
    const SavePlan plan = save.plan();
    std::optional<ledger::PreparedPosting> prepared;
    try {
        if (plan.posting)
            prepared = ledger::preparePosting(company, *plan.posting);
    } catch (const ledger::PostingError& error) {
        throw DocumentSaveRefused(l10n::Text{"%1 cannot be posted: %2", "%1 ne peut pas être reportée : %2"}
                                      .in(languageId)
                                      .arg(save.name(plan.header), error.reasonText(languageId)));
    }
    kitcore::LockSet locks(company);
    addLocks(plan, locks);
    if (prepared)
        ledger::addLocks(*prepared, locks);
    bool asPlanned = true;
    kitcore::postAtomically(company, locks, wait, [&] {
        const SavePlan locked = save.plan();
        asPlanned = plan.writesAsPlanned(locked);
        if (asPlanned)
            save.write(locked, prepared);
    });
    if (!asPlanned)
        return std::nullopt;
    return SavedDocument{plan.header.invoice, plan.onAccount};
}

} // namespace

DocumentSaveRefused::DocumentSaveRefused(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

SavedDocument saveDocument(db::Database& company, const DocumentToSave& document, int languageId,
                           kitcore::LockWait& wait)
{
    // An attempt ends the loop by saving, by a refusal or by the user giving up a wait (both thrown);
    // it comes round again only when another workstation moved what it read, as by taking the number
    // it was about to give, and each such round finds that workstation's change already made.
    for (;;)
        if (auto saved = saveAsRead(company, document, languageId, wait))
            return *saved;
}

} // namespace tamdesk::inv
