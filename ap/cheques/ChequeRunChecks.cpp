#include "ChequeRunChecks.h"

#include "ChequeMessages.h"
#include "ChequeRules.h"
#include "ChequeRun.h"
#include "ChequeRunStart.h"

#include "kit/core/LockSet.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "subledger/IssuedCheques.h"
#include "subledger/SaleRules.h"

#include "l10n/Text.h"

#include <QString>

#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace tamdesk::cheques {

namespace {

using subledger::Side;

QString chequeName(const RunHeader& header, int languageId)
{
    return l10n::Text{"Cheque %1 (%2)", "Le chèque %1 (%2)"}
        .in(languageId)
        .arg(QString::fromStdString(header.chequeNumber).trimmed(), QString::fromStdString(header.name));
}

[[noreturn]] void refuse(const RunHeader& header, const QString& reason, int languageId)
{
    throw ChequeRunRefused(chequeName(header, languageId) + l10n::Text{": ", " : "}.in(languageId) + reason);
}

// The list with its suppliers' codes and its invoices as the rows hold them: a code or an invoice
// the list writes two ways is one supplier or one invoice, paid and checked once.
std::vector<RunCheque> inStoredForm(std::vector<RunCheque> cheques)
{
    for (RunCheque& cheque : cheques) {
        cheque.header.supplier = subledger::storedCode(cheque.header.supplier);
        for (RunLine& line : cheque.lines)
            line.invoice = subledger::storedInvoice(line.invoice);
    }
    return cheques;
}

// The number after the last cheque: the list was numbered in whole numbers from the first.
std::optional<int> nextChequeNumber(const std::vector<RunCheque>& cheques)
{
    bool isNumber = false;
    const qint64 last = QString::fromStdString(cheques.back().header.chequeNumber).trimmed().toInt(&isNumber);
    if (!isNumber || last >= std::numeric_limits<int>::max())
        return std::nullopt;
    return int(last + 1);
}

// What the checks read of the suppliers' rows, each supplier's once: for each cheque that writes a
// payment row whose key the books already hold, or an earlier row of the list, the invoice of its
// first such row; and the balances of the suppliers' invoices.
struct SuppliersRead {
    std::map<const RunCheque*, std::string> firstTaken;
    std::map<std::string, std::map<std::string, db::Money>> balances;
};

// The payment rows of the run's supplier cheques that have a date, into the run.
void addPayments(CheckedRun& run)
{
    size_t most = 0; // a row per line, and one more for what a cheque pays on account
    for (const RunCheque& cheque : run.cheques)
        most += cheque.lines.size() + 1;
    run.payments.reserve(most);
    run.payer.reserve(most);
    for (size_t index = 0; index < run.cheques.size(); ++index) {
        const RunCheque& cheque = run.cheques[index];
        if (!cheque.header.supplier.empty() && cheque.header.date) {
            addPaymentRows(cheque, run.payments);
            run.payer.resize(run.payments.size(), index);
        }
    }
}

SuppliersRead readSuppliers(db::Database& company, const CheckedRun& run)
{
    auto held = subledger::SubledgerRows(company, Side::Payables).held(run.payments);
    SuppliersRead read{{}, std::move(held.balances)};
    for (const size_t index : held.taken)
        read.firstTaken.emplace(&run.cheques[run.payer[index]], run.payments[index].invoice);
    return read;
}

// Everything a cheque needs that the engine does not check, except its number and what it pays
// (checkChequeList), in the cheque's order; the suppliers found, by code.
std::map<std::string, subledger::PartyRecord> checkCheques(db::Database& company, const std::vector<RunCheque>& cheques,
                                                           const std::map<const RunCheque*, std::string>& taken,
                                                           int languageId)
{
    std::map<std::string, subledger::PartyRecord> suppliers;
    subledger::Parties found(company, Side::Payables);
    for (const RunCheque& cheque : cheques) {
        const RunHeader& header = cheque.header;
        if (!header.date)
            refuse(header, l10n::Text{"it has no date.", "il n'a pas de date."}.in(languageId), languageId);
        if (header.amount >= db::Money::fromRaw(ChequeAmountLimit * db::Money::scale))
            refuse(header,
                   l10n::Text{"its amount is 10,000,000 or more.", "son montant est de 10 000 000 ou plus."}.in(languageId),
                   languageId);
        if (header.supplier.empty())
            continue;
        if (!suppliers.contains(header.supplier)) {
            auto supplier = found.find(header.supplier);
            if (!supplier)
                refuse(header,
                       l10n::Text{"supplier %1 is not on file.", "le fournisseur %1 n'existe pas."}.in(languageId).arg(
                           QString::fromStdString(header.supplier)),
                       languageId);
            suppliers.emplace(header.supplier, std::move(*supplier));
        }
        if (const auto invoice = taken.find(&cheque); invoice != taken.end())
            refuseTakenPayment(header, invoice->second, languageId);
    }
    return suppliers;
}

// What a supplier's cheque pays on account, and the invoice its row is written under.
struct OnAccount {
    std::string invoice;
    db::Money amount;
};
std::optional<OnAccount> paidOnAccount(const RunCheque& cheque)
{
    db::Money amount = payablesMovement(cheque.header);
    for (const RunLine& line : cheque.lines)
        amount -= line.amount;
    if (cheque.header.supplier.empty() || amount == db::Money())
        return std::nullopt;
    return OnAccount{subledger::storedInvoice(cheque.header.chequeNumber), amount};
}

// A payment on account is numbered by its cheque: on a number that is already an invoice of the
// supplier it would be counted as paying that invoice. The list in stored form, and its
// suppliers' invoice balances.
void checkOnAccountNumbers(const std::vector<RunCheque>& cheques,
                           const std::map<std::string, std::map<std::string, db::Money>>& balances, int languageId)
{
    for (const RunCheque& cheque : cheques) {
        const auto onAccount = paidOnAccount(cheque);
        if (!onAccount)
            continue;
        const auto supplier = balances.find(cheque.header.supplier);
        if (supplier != balances.end() && supplier->second.contains(onAccount->invoice))
            refuse(cheque.header,
                   l10n::Text{"it pays %1 on account, which would be written as invoice %2, and the supplier already "
                              "has an invoice %2. Print the list from another first number.",
                              "il paie %1 en acompte, qui serait inscrit comme facture %2, et le fournisseur a déjà "
                              "une facture %2. Imprimez la liste à partir d'un autre premier numéro."}
                       .in(languageId)
                       .arg(amountText(onAccount->amount, languageId), QString::fromStdString(onAccount->invoice)),
                   languageId);
    }
}

// The one check of each cheque (chequeFault), the list in stored form: each supplier's cheques
// against what the books and its earlier cheques leave owing.
void checkChequeList(const std::vector<RunCheque>& cheques, const ChequeAccounts& accounts,
                     const std::map<std::string, std::map<std::string, db::Money>>& balances, int languageId)
{
    std::map<std::string, SupplierOwing> owing;
    const SupplierOwing none;
    for (const RunCheque& cheque : cheques) {
        SupplierOwing* supplier = nullptr;
        if (!cheque.header.supplier.empty()) {
            const auto [found, added] = owing.try_emplace(cheque.header.supplier);
            if (added)
                if (const auto rows = balances.find(cheque.header.supplier); rows != balances.end())
                    found->second = owingOf(rows->second);
            supplier = &found->second;
        }
        if (const auto fault = chequeFault(cheque, accounts, supplier ? *supplier : none, languageId))
            refuse(cheque.header, *fault, languageId);
        if (supplier)
            takePaid(cheque, *supplier);
    }
}

// A number the books already hold as an issued cheque would be posted twice: to the bank
// reconciliation as two cheques of one number, to the ledger and to the supplier rows.
void checkNumbersNotIssued(db::Database& company, const std::vector<RunCheque>& cheques, int languageId)
{
    std::vector<std::optional<std::int64_t>> numberOf; // each cheque's, in the list's order
    numberOf.reserve(cheques.size());
    std::set<std::int64_t> numbers;
    for (const RunCheque& cheque : cheques) {
        numberOf.push_back(subledger::chequeNumberValue(cheque.header.chequeNumber));
        if (numberOf.back())
            numbers.insert(*numberOf.back());
    }
    const std::set<std::int64_t> issued = subledger::issuedChequeNumbers(company, numbers);
    for (size_t index = 0; index < cheques.size(); ++index)
        if (numberOf[index] && issued.contains(*numberOf[index]))
            refuse(cheques[index].header,
                   l10n::Text{"its number has already been issued: the books hold its bank item, its ledger lines or "
                              "its supplier rows.",
                              "son numéro a déjà été émis : les livres en gardent l'article bancaire, les lignes du "
                              "grand livre ou les écritures du fournisseur."}
                       .in(languageId),
                   languageId);
}

// The cheque an engine refusal concerns: its entry, or for a bank item the cheque that has it (the
// cheques that pay have one each, in their order).
const RunCheque& chequeOf(const ledger::PostingError& error, const std::vector<RunCheque>& cheques)
{
    const int number = error.details().entry;
    if (error.reason() == ledger::PostingError::Reason::BankItemTooLarge) {
        int items = 0;
        for (const RunCheque& cheque : cheques)
            if (hasBankItem(cheque.header) && ++items == number)
                return cheque;
    }
    return cheques.at(size_t(number - 1));
}

} // namespace

std::vector<int> postedLineNumbers(const RunHeader& header)
{
    std::vector<int> numbers;
    for (std::size_t i = 0; i < header.distribution.size(); ++i)
        if (header.distribution[i].account != 0 && header.distribution[i].amount != db::Money())
            numbers.push_back(int(i + 1));
    return numbers;
}

db::Money payablesMovement(const RunHeader& header)
{
    const std::int64_t payables = header.distribution[0].account;
    db::Money moved;
    if (payables != 0) // a line without account reaches no account
        for (const DistributionLine& line : header.distribution)
            if (line.account == payables)
                moved += line.amount;
    return moved;
}

void addPaymentRows(const RunCheque& cheque, std::vector<subledger::SubledgerRow>& rows)
{
    const RunHeader& header = cheque.header;
    const auto add = [&](std::string invoice, db::Money amount) -> subledger::SubledgerRow& {
        subledger::SubledgerRow& row = rows.emplace_back();
        row.party = header.supplier;
        row.invoice = std::move(invoice);
        row.reference = header.chequeNumber;
        row.date = *header.date;
        row.type = subledger::RowType::Receipt;
        row.amount = amount;
        return row;
    };
    for (const RunLine& line : cheque.lines)
        add(line.invoice, -line.amount);
    if (auto onAccount = paidOnAccount(cheque))
        // Due at the cheque's date, as a disbursement's difference row is: the aging by due date
        // ages it from there, and the next list takes it at once.
        add(std::move(onAccount->invoice), -onAccount->amount).dueDate = header.date;
}

void refuseTakenPayment(const RunHeader& header, const std::string& invoice, int languageId)
{
    refuse(header,
           l10n::Text{"a payment of invoice %1 with this cheque's number and date is already recorded.",
                      "un paiement de la facture %1 portant le numéro et la date de ce chèque est déjà inscrit."}
               .in(languageId)
               .arg(QString::fromStdString(invoice)),
           languageId);
}

// An engine refusal told of the cheque's own distribution line.
void refuseFromEngine(const ledger::PostingError& error, const std::vector<RunCheque>& cheques, int languageId)
{
    const RunHeader& header = chequeOf(error, cheques).header;
    const int line = error.details().line;
    const QString where =
        line > 0 ? l10n::Text{"line %1 of the distribution: ", "ligne %1 de la ventilation : "}.in(languageId).arg(
                       postedLineNumbers(header).at(size_t(line - 1)))
                 : QString();
    refuse(header, where + error.reasonText(languageId), languageId);
}

CheckedRun checkRun(db::Database& company, std::vector<RunCheque> list, int languageId)
{
    CheckedRun run;
    run.cheques = inStoredForm(std::move(list));
    const std::vector<RunCheque>& cheques = run.cheques;
    checkNoNegativeCheque(cheques, languageId);
    // The row the run locks and writes the next number to.
    run.controlId = controlRecordId(company);
    addPayments(run);
    const SuppliersRead read = readSuppliers(company, run);
    run.suppliers = checkCheques(company, cheques, read.firstTaken, languageId);
    checkOnAccountNumbers(cheques, read.balances, languageId);
    const auto nextNumber = nextChequeNumber(cheques);
    if (!nextNumber)
        refuse(cheques.back().header,
               l10n::Text{"its number is not a whole number.", "son numéro n'est pas un nombre entier."}.in(languageId),
               languageId);
    run.nextNumber = *nextNumber;
    checkNumbersNotIssued(company, cheques, languageId);
    // A disbursement posted since the list was built may have paid an invoice already.
    checkChequeList(cheques, readChequeAccounts(company), read.balances, languageId);
    return run;
}

void checkOnAccountNumbers(db::Database& company, const std::vector<RunCheque>& numbered, int languageId)
{
    const std::vector<RunCheque> cheques = inStoredForm(numbered);
    std::set<std::string> suppliers;
    for (const RunCheque& cheque : cheques)
        if (paidOnAccount(cheque))
            suppliers.insert(cheque.header.supplier);
    if (!suppliers.empty())
        checkOnAccountNumbers(cheques, subledger::invoiceBalances(company, Side::Payables, suppliers), languageId);
}

void checkChequeList(db::Database& company, const std::vector<RunCheque>& list, int languageId)
{
    const std::vector<RunCheque> cheques = inStoredForm(list);
    std::set<std::string> suppliers;
    for (const RunCheque& cheque : cheques)
        if (!cheque.header.supplier.empty())
            suppliers.insert(cheque.header.supplier);
    checkChequeList(cheques, readChequeAccounts(company),
                    subledger::invoiceBalances(company, Side::Payables, suppliers), languageId);
}

void addRunLocks(const CheckedRun& run, kitcore::LockSet& locks)
{
    locks.addTableWrite("apchqh");
    locks.addTableWrite("apchqd");
    locks.add("ctrl", run.controlId);
    if (run.suppliers.size() > ledger::AccountLockLimit)
        locks.addTableWrite("sup");
    else
        for (const auto& [code, supplier] : run.suppliers)
            locks.add("sup", supplier.id);
}

} // namespace tamdesk::cheques
