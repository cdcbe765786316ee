/*
 * Checks a cheque of the list before it is posted, in three steps: its distribution accounts
 * against the control record's accounts, its amount against what its bank line pays, and, for a
 * supplier, each line against what the supplier owes on that invoice. readChequeBooks gathers what
 * the check needs: the accounts, plus the supplier's invoice balances less what the list's other
 * cheques to that supplier already pay on them, so several cheques together cannot pay an invoice
 * twice. Each fault is one sentence in the chosen language; nothing means the cheque passes.
 */
#include "ChequeRules.h"

#include "ChequeMessages.h"
#include "ChequeTables.h"

#include "ledger/ControlRecord.h"
#include "subledger/SaleRules.h"

#include "l10n/Text.h"

#include <algorithm>
#include <utility>

namespace tamdesk::cheques {

namespace {

// Row numbers here start at 1, as the messages show them; a row's index is row - 1. Row 3, where
// the list builder puts discounts, is neither the bank line nor a free line.
constexpr int BankLine = 2;
constexpr int FirstFreeLine = 4;

QString account(std::int64_t number)
{
    return QString::number(number);
}

// Credits are negative amounts, so they lower the total.
db::Money linesPaid(const RunCheque& cheque)
{
    db::Money paid;
    for (const RunLine& line : cheque.lines)
        paid += line.amount;
    return paid;
}

std::optional<QString> accountFault(const RunCheque& cheque, const ChequeAccounts& accounts, int languageId)
{
    const Distribution& distribution = cheque.header.distribution;
    const bool supplier = !cheque.header.supplier.empty();
    // Tested before the loop below skips lines of zero, so a supplier's first line must be on the
    // payables account even when it carries no amount.
    if (supplier && distribution[0].account != accounts.payables)
        return l10n::Text{"its first line is on account %1, not on the payables account %2, which a supplier's cheque "
                          "pays its invoices on.",
                          "sa première ligne est au compte %1 et non au compte fournisseurs %2, sur lequel le chèque "
                          "d'un fournisseur paie ses factures."}
            .in(languageId)
            .arg(account(distribution[0].account), account(accounts.payables));
    for (int row = 1; row <= DistributionLines; ++row) {
        const DistributionLine& line = distribution[size_t(row - 1)];
        // A line with no amount or no account is never judged, whatever else it holds.
        if (line.amount == db::Money() || line.account == 0)
            continue;
        // Payables may appear only on row 1, and only on a supplier's cheque.
        if (line.account == accounts.payables && (row != 1 || !supplier))
            return l10n::Text{"line %1 is on the payables account %2, which only a supplier's first line may use.",
                              "la ligne %1 est au compte fournisseurs %2, que seule la première ligne du chèque d'un "
                              "fournisseur peut utiliser."}
                .in(languageId)
                .arg(row)
                .arg(account(line.account));
        // Only the first bank from the control record may carry the bank line.
        if (row == BankLine && line.account != accounts.bank)
            return l10n::Text{"its bank line is on account %1, not on the company's bank account %2; open it in the "
                              "cheque editor and save it again.",
                              "sa ligne de banque est au compte %1 et non au compte de banque %2 de la compagnie; "
                              "ouvrez-le dans l'éditeur de chèques et enregistrez-le de nouveau."}
                .in(languageId)
                .arg(account(line.account), account(accounts.bank));
        // banks also holds the company's main bank, so a bank account on any row other than 2 is
        // refused.
        if (row != BankLine && std::ranges::find(accounts.banks, line.account) != accounts.banks.end())
            return l10n::Text{"line %1 is on the bank account %2: a cheque pays out of its bank line alone.",
                              "la ligne %1 est au compte de banque %2 : un chèque ne paie que par sa ligne de banque."}
                .in(languageId)
                .arg(row)
                .arg(account(line.account));
    }
    db::Money free;
    bool moves = false;
    // Rows 4 to 10 are summed: -50 and +20 come to -30 and are refused, while a positive total is
    // let through.
    for (int row = FirstFreeLine; row <= DistributionLines; ++row)
        free += distribution[size_t(row - 1)].amount;
    for (const DistributionLine& line : distribution)
        moves = moves || line.amount != db::Money();
    if (free < db::Money())
        return l10n::Text{"its lines 4 to 10 come to %1: what a cheque settles leaves through its bank line, not "
                          "through other accounts.",
                          "ses lignes 4 à 10 totalisent %1 : ce que règle un chèque sort par sa ligne de banque, non "
                          "par d'autres comptes."}
            .in(languageId)
            .arg(amountText(free, languageId));
    // Only a payee who is not a supplier is held here: an amount of 0 while lines still move
    // money.
    if (!supplier && cheque.header.amount == db::Money() && moves)
        return l10n::Text{"it pays nothing out of the bank, yet its lines move money: a cheque to a payee who is not "
                          "a supplier pays through the bank.",
                          "il ne paie rien par la banque, mais ses lignes déplacent de l'argent : un chèque à un "
                          "bénéficiaire qui n'est pas un fournisseur paie par la banque."}
            .in(languageId);
    return std::nullopt;
}

std::optional<QString> paymentFault(const RunCheque& cheque, const SupplierOwing& owing, int languageId)
{
    const QString supplier = QString::fromStdString(cheque.header.supplier);
    for (const RunLine& line : cheque.lines) {
        const QString invoice = QString::fromStdString(line.invoice);
        // Both sides hold the stored form of the invoice, as storedCheque and readChequeBooks
        // prepare them.
        const auto found = owing.invoices.find(line.invoice);
        if (found == owing.invoices.end())
            return l10n::Text{"it pays %1 on invoice %2, which supplier %3 does not have.",
                              "il paie %1 sur la facture %2, que le fournisseur %3 n'a pas."}
                .in(languageId)
                .arg(amountText(line.amount, languageId), invoice, supplier);
        // The bound depends on the balance's sign; see withinBalance.
        if (!withinBalance(found->second, line.amount))
            return l10n::Text{"it pays %1 on invoice %2 of supplier %3, which stands at %4: a line pays no more than "
                              "its invoice owes and takes no more than its credit.",
                              "il paie %1 sur la facture %2 du fournisseur %3, qui est à %4 : une ligne ne paie pas "
                              "plus que ce que doit sa facture et ne prend pas plus que son crédit."}
                .in(languageId)
                .arg(amountText(line.amount, languageId), invoice, supplier, amountText(found->second, languageId));
    }
    const db::Money paid = linesPaid(cheque);
    const db::Money payables = cheque.header.distribution[0].amount;
    // The invoice lines may not pay more than the payables line carries; they may pay less, as
    // with an advance.
    if (paid > payables)
        return l10n::Text{"its lines pay %1 on invoices and its payables line only %2.",
                          "ses lignes paient %1 sur des factures et sa ligne de fournisseurs seulement %2."}
            .in(languageId)
            .arg(amountText(paid, languageId), amountText(payables, languageId));
    // An invoice of 100 and a credit of -30 leave a balance of 70; a cheque paying 100 on the
    // invoice alone fails here until the credit is added.
    if (paid > db::Money() && paid > owing.balance)
        return l10n::Text{"its lines pay %1 and supplier %2 owes %3 in all, its credits taken: put its credits on "
                          "the cheque.",
                          "ses lignes paient %1 et le fournisseur %2 doit %3 en tout, ses crédits déduits : mettez "
                          "ses crédits sur le chèque."}
            .in(languageId)
            .arg(amountText(paid, languageId), supplier, amountText(owing.balance, languageId));
    return std::nullopt;
}

} // namespace

// payables comes from Ctrl_ap_accnt and bank from Ctrl_bank_accnt1; banks lists every non-zero
// bank field from 1 to 5, the main bank included.
ChequeAccounts readChequeAccounts(db::Database& company)
{
    static const std::vector<std::string> fields{"Ctrl_ap_accnt", "Ctrl_bank_accnt1", "Ctrl_bank_accnt2",
                                                 "Ctrl_bank_accnt3", "Ctrl_bank_accnt4", "Ctrl_bank_accnt5"};
    const ledger::ControlRecord control(company, fields);
    ChequeAccounts accounts{control.integer(fields[0]), control.integer(fields[1]), {}};
    for (size_t field = 1; field < fields.size(); ++field)
        if (const std::int64_t bank = control.integer(fields[field]); bank != 0)
            accounts.banks.push_back(bank);
    return accounts;
}

SupplierOwing owingOf(std::map<std::string, db::Money> invoiceBalances)
{
    // The supplier's balance is the sum of all its invoice balances, credits included.
    SupplierOwing owing{std::move(invoiceBalances), {}};
    for (const auto& [invoice, balance] : owing.invoices)
        owing.balance += balance;
    return owing;
}

void takePaid(const RunCheque& cheque, SupplierOwing& owing)
{
    for (const RunLine& line : cheque.lines) {
        // An invoice missing from the map is added at zero and then lowered.
        owing.invoices[line.invoice] -= line.amount;
        owing.balance -= line.amount;
    }
}

bool withinBalance(db::Money balance, db::Money paid)
{
    // A balance of 100 accepts 0 to 100, a credit of -40 accepts -40 to 0, and a balance of 0
    // accepts only 0.
    if (balance >= db::Money())
        return db::Money() <= paid && paid <= balance;
    return balance <= paid && paid <= db::Money();
}

std::optional<QString> chequeFault(const RunCheque& cheque, const ChequeAccounts& accounts,
                                   const SupplierOwing& owing, int languageId)
{
    // The first fault found wins; the payment checks run only on a cheque whose accounts and
    // amount are right.
    if (auto fault = accountFault(cheque, accounts, languageId))
        return fault;
    // A bank line of -250 makes 250 the only amount accepted.
    if (cheque.header.amount != bankPayment(cheque.header.distribution, accounts.bank))
        return l10n::Text{"its amount is not what its bank line pays; open it in the cheque editor and save it again.",
                          "son montant n'est pas celui que paie sa ligne de banque; ouvrez-le dans l'éditeur de "
                          "chèques et enregistrez-le de nouveau."}
            .in(languageId);
    // A cheque with no supplier pays no invoices, so nothing is owed to check it against.
    if (cheque.header.supplier.empty())
        return std::nullopt;
    return paymentFault(cheque, owing, languageId);
}

RunCheque storedCheque(const Cheque& cheque)
{
    const ChequeHeader& header = cheque.header;
    // The supplier code and the invoices are put into stored form here, so they compare equal with
    // the keys readChequeBooks builds owing from.
    RunCheque stored{{header.seq, subledger::storedCode(header.supplier), header.date, header.name,
                      header.chequeNumber, header.amount, header.distribution},
                     {}};
    stored.lines.reserve(cheque.lines.size());
    for (const ChequeLine& line : cheque.lines)
        stored.lines.push_back({subledger::storedInvoice(line.invoice), line.amount});
    return stored;
}

ChequeBooks readChequeBooks(db::Database& company, const std::string& supplier, std::int64_t seq)
{
    ChequeBooks books{readChequeAccounts(company), {}};
    // Without a supplier only the accounts are read, and owing stays empty.
    if (supplier.empty())
        return books;
    const std::string code = subledger::storedCode(supplier);
    books.owing = owingOf(subledger::invoiceBalances(company, subledger::Side::Payables, code));
    // The cheque being checked is left out by its seq; every other cheque on the list to the same
    // stored supplier code lowers the balances.
    for (const RunCheque& other : readRunCheques(company))
        if (other.header.seq != seq && subledger::storedCode(other.header.supplier) == code) {
            // Copied because the loop variable is const, and the invoices must be put into stored
            // form before takePaid.
            RunCheque stored = other;
            for (RunLine& line : stored.lines)
                line.invoice = subledger::storedInvoice(line.invoice);
            takePaid(stored, books.owing);
        }
    return books;
}

} // namespace tamdesk::cheques
