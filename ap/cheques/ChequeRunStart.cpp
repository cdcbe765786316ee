#include "ChequeRunStart.h"

#include "ChequeMessages.h"
#include "ChequeRunChecks.h"
#include "ChequeTables.h"

#include "kit/core/LockSet.h"
#include "ledger/ControlRecord.h"
#include "ledger/Posting.h"
#include "subledger/IssuedCheques.h"
#include "subledger/SaleRules.h"

#include "db/Database.h"
#include "db/Table.h"
#include "l10n/Text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamdesk::cheques {

namespace {

std::int64_t storedNextNumber(db::Database& company, kitcore::LockWait& wait)
{
    kitcore::LockSet locks(company);
    locks.add("ctrl", controlRecordId(company));
    locks.acquire(wait);
    return ledger::ControlRecord(company).integer("Ctrl_ap_chqno1");
}

} // namespace

FirstNumberUsed::FirstNumberUsed(const QString& message, std::int64_t next) : ChequeRunRefused(message), next_(next) {}

std::int64_t controlRecordId(db::Database& company)
{
    return ledger::ControlRecord(company).id();
}

bool usedMeanwhile(std::int64_t first, std::int64_t offered, std::int64_t stored)
{
    return offered <= first && first < stored;
}

void checkNoNegativeCheque(const std::vector<RunCheque>& cheques, int languageId)
{
    for (const RunCheque& cheque : cheques) {
        const RunHeader& header = cheque.header;
        if (header.amount >= db::Money())
            continue;
        const QString name = QString::fromStdString(header.name);
        const QString payee = header.supplier.empty()
                                  ? name
                                  : QStringLiteral("%1 (%2)").arg(QString::fromStdString(header.supplier), name);
        throw ChequeRunRefused(
            l10n::Text{"The cheque to %1 is of %2: a cheque cannot be below zero. Change or delete it in the cheque "
                       "editor, then print again.",
                       "Le chèque à %1 est de %2 : un chèque ne peut être sous zéro. Modifiez-le ou supprimez-le "
                       "dans la modification des chèques, puis imprimez de nouveau."}
                .in(languageId)
                .arg(payee, amountText(header.amount, languageId)));
    }
}

bool stillOwed(db::Money balance, db::Money paid)
{
    if (balance >= db::Money())
        return paid <= balance;
    return paid >= balance;
}

namespace {

// What the list's cheques pay on a supplier's invoices: (invoice, amount), in the invoices' order.
using PaidOnInvoices = std::vector<std::pair<std::string, db::Money>>;

// The payments put in order of invoice, those of one invoice added up into one.
void addUpByInvoice(PaidOnInvoices& invoices)
{
    std::ranges::sort(invoices, {}, &PaidOnInvoices::value_type::first);
    size_t kept = 0;
    for (size_t at = 0; at < invoices.size(); ++at)
        if (kept > 0 && invoices[kept - 1].first == invoices[at].first) {
            invoices[kept - 1].second += invoices[at].second;
        } else {
            if (kept != at)
                invoices[kept] = std::move(invoices[at]);
            ++kept;
        }
    invoices.resize(kept);
}

// What the list's cheques pay together on each invoice, by supplier and invoice as the rows hold
// them: two cheques of the list may pay one invoice, and may write its supplier or its number each
// its own way.
std::map<std::string, PaidOnInvoices> paidOnInvoices(const std::vector<RunCheque>& cheques)
{
    std::map<std::string, PaidOnInvoices> paid;
    for (const RunCheque& cheque : cheques) {
        if (cheque.header.supplier.empty() || cheque.lines.empty())
            continue;
        PaidOnInvoices& supplier = paid[subledger::storedCode(cheque.header.supplier)];
        supplier.reserve(supplier.size() + cheque.lines.size());
        for (const RunLine& line : cheque.lines)
            supplier.emplace_back(subledger::storedInvoice(line.invoice), line.amount);
    }
    for (auto& [supplier, invoices] : paid)
        addUpByInvoice(invoices);
    return paid;
}

} // namespace

void checkInvoicesStillOwed(db::Database& company, const std::vector<RunCheque>& cheques, int languageId)
{
    // Each supplier's rows read once, not once per invoice.
    std::set<std::string> suppliers;
    for (const auto& [supplier, invoices] : paidOnInvoices(cheques))
        suppliers.insert(supplier);
    checkInvoicesStillOwed(cheques, subledger::invoiceBalances(company, subledger::Side::Payables, suppliers),
                           languageId);
}

void checkInvoicesStillOwed(const std::vector<RunCheque>& cheques,
                            const std::map<std::string, std::map<std::string, db::Money>>& balances, int languageId)
{
    static const std::map<std::string, db::Money> noRows;
    for (const auto& [supplier, invoices] : paidOnInvoices(cheques)) {
        const auto rows = balances.find(supplier);
        const std::map<std::string, db::Money>& owed = rows == balances.end() ? noRows : rows->second;
        for (const auto& [invoice, amount] : invoices) {
            const auto balance = owed.find(invoice);
            if (stillOwed(balance == owed.end() ? db::Money() : balance->second, amount))
                continue;
            throw ChequeRunRefused(
                l10n::Text{"Invoice %1 of supplier %2 is no longer owed what the list of cheques pays on it: it "
                           "changed since the list was built. Build the list of cheques to be issued again.",
                           "La facture %1 du fournisseur %2 ne doit plus ce que la liste des chèques paie sur elle : "
                           "elle a changé depuis la création de la liste. Créez de nouveau la liste des chèques à "
                           "émettre."}
                    .in(languageId)
                    .arg(QString::fromStdString(invoice), QString::fromStdString(supplier)));
        }
    }
}

std::optional<ChequeNumbers> startChequeRun(db::Database& company, const std::string& typed, std::int64_t offered,
                                            int languageId, kitcore::LockWait& wait)
{
    const std::vector<RunCheque> cheques = readRunCheques(company);
    checkNoNegativeCheque(cheques, languageId);
    const auto numbers = chequeNumbers(typed, cheques.size());
    if (cheques.empty() || !numbers)
        return std::nullopt;
    const std::int64_t first = numbers->next - std::int64_t(cheques.size());
    const std::int64_t stored = storedNextNumber(company, wait);
    if (usedMeanwhile(first, offered, stored))
        throw FirstNumberUsed(
            l10n::Text{"Cheque number %1 was given by another run meanwhile. The next cheque number is now %2.",
                       "Le numéro de chèque %1 a été donné entre-temps par une autre impression. Le prochain numéro "
                       "de chèque est maintenant %2."}
                .in(languageId)
                .arg(first)
                .arg(stored),
            stored);
    std::set<std::int64_t> wanted;
    for (std::int64_t number = first; number < numbers->next; ++number)
        wanted.insert(number);
    if (const auto issued = subledger::issuedChequeNumbers(company, wanted); !issued.empty())
        throw ChequeRunRefused(subledger::alreadyIssued(*issued.begin(), languageId) + u' '
                               + l10n::Text{"Type another first number.", "Entrez un autre premier numéro."}.in(
                                   languageId));
    checkInvoicesStillOwed(company, cheques, languageId);
    std::vector<RunCheque> numbered = cheques;
    for (std::size_t i = 0; i < numbered.size(); ++i)
        numbered[i].header.chequeNumber = numbers->numbers[i];
    checkOnAccountNumbers(company, numbered, languageId);
    return numberCheques(company, typed, wait);
}

} // namespace tamdesk::cheques
