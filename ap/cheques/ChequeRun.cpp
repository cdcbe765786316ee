#include "ChequeRun.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "ledger/PostingWriter.h"
#include "subledger/IssuedCheques.h"
#include "subledger/PartyRecord.h"

#include "ChequeRunStart.h"
#include "ChequeTables.h"

#include "core/Text.h"
#include "db/Catalogue.h"
#include "db/Database.h"
#include "db/ReadSnapshot.h"
#include "db/Table.h"
#include "l10n/Text.h"

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace tamdesk::cheques {

namespace {

using subledger::Side;

constexpr std::size_t StoredNameLength = 40;

QString chequeName(const ChequeHeader& header, int languageId)
{
    return l10n::Text{"Cheque %1 (%2)", "Le chèque %1 (%2)"}
        .in(languageId)
        .arg(QString::fromStdString(header.chequeNumber).trimmed(), QString::fromStdString(header.name));
}

[[noreturn]] void refuse(const ChequeHeader& header, const QString& reason, int languageId)
{
    throw ChequeRunRefused(chequeName(header, languageId) + l10n::Text{": ", " : "}.in(languageId) + reason);
}

[[noreturn]] void refuseMissingSupplier(const ChequeHeader& header, int languageId)
{
    refuse(header,
           l10n::Text{"supplier %1 is not on file.", "le fournisseur %1 n'existe pas."}.in(languageId).arg(
               QString::fromStdString(header.supplier)),
           languageId);
}

[[noreturn]] void refuseTakenPayment(const ChequeHeader& header, const ChequeLine& line, int languageId)
{
    refuse(header,
           l10n::Text{"a payment of invoice %1 with this cheque's number and date is already recorded.",
                      "un paiement de la facture %1 portant le numéro et la date de ce chèque est déjà inscrit."}
               .in(languageId)
               .arg(QString::fromStdString(line.invoice)),
           languageId);
}

subledger::SubledgerRow paymentRow(const ChequeHeader& header, const ChequeLine& line)
{
    subledger::SubledgerRow row;
    row.party = header.supplier;
    row.invoice = line.invoice;
    row.reference = header.chequeNumber;
    row.date = *header.date;
    row.type = subledger::RowType::Receipt;
    row.amount = -line.amount;
    return row;
}

// The number after the last cheque: the list was numbered in whole numbers from the first.
std::optional<int> nextChequeNumber(const std::vector<Cheque>& cheques)
{
    bool isNumber = false;
    const qint64 last = QString::fromStdString(cheques.back().header.chequeNumber).trimmed().toInt(&isNumber);
    if (!isNumber || last >= std::numeric_limits<int>::max())
        return std::nullopt;
    return int(last + 1);
}

// What the checks read of the suppliers' rows, each supplier's once: for each cheque that pays an
// invoice with a payment row the books already hold, or that an earlier line of the list pays with
// the same key, its first such line; and the balances of the suppliers' invoices.
struct SuppliersRead {
    std::map<const Cheque*, const ChequeLine*> firstTaken;
    std::map<std::string, std::map<std::string, db::Money>> balances;
};

SuppliersRead readSuppliers(db::Database& company, const std::vector<Cheque>& cheques)
{
    std::vector<subledger::SubledgerRow> rows;
    std::vector<std::pair<const Cheque*, const ChequeLine*>> paidBy;
    for (const Cheque& cheque : cheques)
        if (!cheque.header.supplier.empty() && cheque.header.date)
            for (const ChequeLine& line : cheque.lines) {
                rows.push_back(paymentRow(cheque.header, line));
                paidBy.emplace_back(&cheque, &line);
            }
    auto held = subledger::SubledgerRows(company, Side::Payables).held(rows);
    SuppliersRead read{{}, std::move(held.balances)};
    for (const size_t index : held.taken)
        read.firstTaken.emplace(paidBy[index].first, paidBy[index].second);
    return read;
}

// Everything a cheque needs that the engine does not check, except whether its invoices are still
// owed, in the cheque's order; the suppliers found, by code.
std::map<std::string, subledger::PartyRecord> checkCheques(db::Database& company, const std::vector<Cheque>& cheques,
                                                           const std::map<const Cheque*, const ChequeLine*>& taken,
                                                           int languageId)
{
    std::map<std::string, subledger::PartyRecord> suppliers;
    subledger::Parties found(company, Side::Payables);
    for (const Cheque& cheque : cheques) {
        const ChequeHeader& header = cheque.header;
        if (!header.date)
            refuse(header, l10n::Text{"it has no date.", "il n'a pas de date."}.in(languageId), languageId);
        if (header.amount >= db::Money::fromRaw(ChequeAmountLimit * db::Money::scale))
            refuse(header,
                   l10n::Text{"its amount is 10,000,000 or more.", "son montant est de 10 000 000 ou plus."}.in(languageId),
                   languageId);
        if (header.supplier.empty())
            continue;
        if (!suppliers.contains(header.supplier)) {
            const auto supplier = found.find(header.supplier);
            if (!supplier)
                refuseMissingSupplier(header, languageId);
            suppliers.emplace(header.supplier, *supplier);
        }
        if (const auto line = taken.find(&cheque); line != taken.end())
            refuseTakenPayment(header, *line->second, languageId);
    }
    return suppliers;
}

// A number the books already hold as an issued cheque would be posted twice: to the bank
// reconciliation as two cheques of one number, and to the supplier rows.
void checkNumbersNotIssued(db::Database& company, const std::vector<Cheque>& cheques, int languageId)
{
    std::set<std::int64_t> numbers;
    for (const Cheque& cheque : cheques)
        if (const auto number = subledger::chequeNumberValue(cheque.header.chequeNumber))
            numbers.insert(*number);
    const std::set<std::int64_t> issued = subledger::issuedChequeNumbers(company, numbers);
    for (const Cheque& cheque : cheques)
        if (const auto number = subledger::chequeNumberValue(cheque.header.chequeNumber); number && issued.contains(*number))
            refuse(cheque.header,
                   l10n::Text{"its number has already been issued: the books hold its bank item or its supplier rows.",
                              "son numéro a déjà été émis : les livres en gardent l'article bancaire ou les écritures "
                              "du fournisseur."}
                       .in(languageId),
                   languageId);
}

// The numbers (from 1) of the distribution lines that reach the books: those with an account and
// an amount.
std::vector<int> postedLineNumbers(const ChequeHeader& header)
{
    std::vector<int> numbers;
    for (std::size_t i = 0; i < header.distribution.size(); ++i)
        if (header.distribution[i].account != 0 && header.distribution[i].amount != db::Money())
            numbers.push_back(int(i + 1));
    return numbers;
}

// An engine refusal told of the cheque's own distribution line.
[[noreturn]] void refuseFromEngine(const ledger::PostingError& error, const ChequeHeader& header, int languageId)
{
    const int line = error.details().line;
    const QString where =
        line > 0 ? l10n::Text{"line %1 of the distribution: ", "ligne %1 de la ventilation : "}.in(languageId).arg(
                       postedLineNumbers(header).at(size_t(line - 1)))
                 : QString();
    refuse(header, where + error.reasonText(languageId), languageId);
}

// The cheque an engine refusal concerns: its entry, or for a bank item the cheque that has it.
const Cheque& chequeOf(const ledger::PostingError& error, const std::vector<Cheque>& cheques)
{
    if (error.reason() != ledger::PostingError::Reason::BankItemTooLarge)
        return cheques.at(size_t(error.details().entry - 1));
    int items = 0;
    for (const Cheque& cheque : cheques)
        if (cheque.header.amount >= db::Money() && ++items == error.details().entry)
            return cheque;
    return cheques.back();
}

// The run's writes beside the posting; inside its transaction, under its locks. `checked` holds
// the suppliers as the checks read them, when nothing was written to the books since; the others
// are read again here.
void writeRun(db::Database& company, const std::vector<Cheque>& cheques,
              std::map<std::string, subledger::PartyRecord> checked, std::int64_t controlId, int nextNumber,
              int languageId)
{
    db::Table ctrl(company, "ctrl");
    ctrl.update(controlId, {{ctrl.fieldIndex("Ctrl_ap_chqno1"), nextNumber}});
    subledger::SubledgerRows payments(company, Side::Payables);
    subledger::Parties suppliers(company, Side::Payables);
    for (const Cheque& cheque : cheques) {
        const ChequeHeader& header = cheque.header;
        if (header.supplier.empty())
            continue;
        auto found = checked.find(header.supplier);
        if (found == checked.end()) {
            const auto supplier = suppliers.find(header.supplier);
            if (!supplier)
                refuseMissingSupplier(header, languageId);
            found = checked.emplace(header.supplier, *supplier).first;
        }
        subledger::PartyRecord& supplier = found->second;
        const db::Money change = -header.distribution[0].amount;
        suppliers.updateAfterPayment(supplier, change, *header.date, false);
        supplier.balance += change; // two cheques of one supplier each add to the balance
        for (const ChequeLine& line : cheque.lines)
            if (!payments.insertUnlessTaken(paymentRow(header, line)))
                refuseTakenPayment(header, line, languageId);
    }
    db::Catalogue catalogue(company);
    catalogue.empty("apchqd");
    catalogue.empty("apchqh");
}

// One run over the list as read now; under the locks, inside the transaction, the run writes only
// when the list and the invoices it pays are just as it checked them: so when nothing was written
// to the books since its checks, and otherwise when the list read again is the same and every
// invoice is still owed. Nothing when the list changed meanwhile: the caller starts over from what
// the list now holds.
std::optional<int> postAsRead(db::Database& company, int languageId, kitcore::LockWait& wait)
{
    // Every check before the locks reads one state of the books, under one read lock.
    std::optional<db::ReadSnapshot> snapshot(std::in_place, company);
    const std::vector<Cheque> cheques = readCheques(company);
    if (cheques.empty())
        return 0;
    const SuppliersRead read = readSuppliers(company, cheques);
    const auto suppliers = checkCheques(company, cheques, read.firstTaken, languageId);
    const auto nextNumber = nextChequeNumber(cheques);
    if (!nextNumber)
        refuse(cheques.back().header,
               l10n::Text{"its number is not a whole number.", "son numéro n'est pas un nombre entier."}.in(languageId),
               languageId);
    checkNumbersNotIssued(company, cheques, languageId);
    // The control record read once: the row the run locks and writes the next number to.
    const ledger::ControlRecord control(company);
    const std::int64_t controlId = control.id();

    kitcore::LockSet locks(company);
    locks.addTableWrite("apchqh");
    locks.addTableWrite("apchqd");
    locks.add("ctrl", controlId);
    if (suppliers.size() > ledger::AccountLockLimit)
        locks.addTableWrite("sup");
    else
        for (const auto& [code, supplier] : suppliers)
            locks.add("sup", supplier.id);
    bool unchanged = true;
    try {
        const ledger::PreparedPosting posting =
            ledger::preparePosting(company, chequeRunPosting(cheques, readPeriodNames(company)));
        ledger::addLocks(posting, locks);
        // A disbursement posted since the list was built may have paid an invoice already.
        checkInvoicesStillOwed(cheques, read.balances, languageId);
        const auto checked = snapshot->state();
        snapshot.reset(); // the locks are waited for, and the run written, outside it
        kitcore::postAtomically(company, locks, wait, [&] {
            const bool booksUnchanged = company.unchangedSince(checked);
            if (!booksUnchanged) {
                unchanged = readCheques(company) == cheques;
                if (!unchanged)
                    return;
                // Inside the transaction, no other workstation writes a cheque of these numbers, nor
                // with the suppliers held pays their invoices, until the commit.
                checkNumbersNotIssued(company, cheques, languageId);
                checkInvoicesStillOwed(company, cheques, languageId);
            }
            ledger::writePosting(company, posting);
            writeRun(company, cheques, booksUnchanged ? suppliers : decltype(suppliers)(), controlId, *nextNumber,
                     languageId);
        });
    } catch (const ledger::PostingError& error) {
        refuseFromEngine(error, chequeOf(error, cheques).header, languageId);
    }
    return unchanged ? std::optional(int(cheques.size())) : std::nullopt;
}

} // namespace

ChequeRunRefused::ChequeRunRefused(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

ledger::Posting chequeRunPosting(const std::vector<Cheque>& cheques, const std::vector<PeriodName>& periods)
{
    ledger::Posting posting;
    posting.entries.reserve(cheques.size());
    std::array<std::optional<int>, 12> periodOfMonth; // each month's found once
    for (const Cheque& cheque : cheques) {
        const ChequeHeader& header = cheque.header;
        const db::Date date = header.date.value();
        std::optional<int>& period = periodOfMonth.at(size_t(date.month() - 1));
        if (!period)
            period = chequePeriod(periods, date.month());
        ledger::Entry entry;
        const std::vector<int> numbers = postedLineNumbers(header);
        entry.lines.reserve(numbers.size());
        for (const int number : numbers) {
            const DistributionLine& line = header.distribution.at(size_t(number - 1));
            ledger::Line made;
            made.account = line.account;
            made.period = *period;
            made.journal = ledger::CashDisbursementsJournal;
            made.date = date;
            made.reference = header.chequeNumber;
            made.amount = line.amount;
            made.description = header.name;
            made.addToExisting = line.account != header.distribution[0].account;
            entry.lines.push_back(std::move(made));
        }
        posting.entries.push_back(std::move(entry));
        if (header.amount >= db::Money())
            posting.bankItems.push_back({ledger::PayablesCheque, header.chequeNumber, header.supplier,
                                         db::cutToCharacters(header.name, StoredNameLength), date, -header.amount});
    }
    return posting;
}

int postChequeRun(db::Database& company, int languageId, kitcore::LockWait& wait)
{
    for (;;)
        if (const auto posted = postAsRead(company, languageId, wait))
            return *posted;
}

} // namespace tamdesk::cheques
