/*
 * Checks a receipt or disbursement before it is posted and refuses it with a SaleRefused, or
 * InvoiceChanged, naming the field and row to correct. readControl reads the control record that
 * plan needs. plan checks the entry alone and sums what its rows put on the control account.
 * checkBooks then checks the party, the balances shown and the reference against the books as they
 * are now, through the posting's tables. checkRowsDistinct refuses rows whose keys collide within
 * the entry.
 */
#include "ReceiptChecks.h"

#include "IssuedCheques.h"
#include "PostingRefusal.h"
#include "ReceiptPosting.h"
#include "RowType.h"
#include "SaleRules.h"

#include "ledger/PreparedPosting.h"

#include "db/Database.h"
#include "l10n/Text.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace tamdesk::subledger {

ReceiptChecks::ReceiptChecks(db::Database& company, const ReceiptEntry& entry, int languageId)
    : company_(company), entry_(entry), languageId_(languageId)
{
}

ledger::ControlRecord ReceiptChecks::readControl() const
{
    // The same three fields each posting of a side: named once.
    const auto fieldsOf = [](Side side) {
        const SideTables& tables = tablesOf(side);
        return std::vector<std::string>{tables.periodField, tables.controlAccountField,
                                        std::string(ledger::ControlRecord::FirstBankAccountField)};
    };
    // Function-local statics: each side's list is built on first use and shared by every later
    // call.
    static const std::vector<std::string> receivables = fieldsOf(Side::Receivables);
    static const std::vector<std::string> payables = fieldsOf(Side::Payables);
    return ledger::ControlRecord(company_, entry_.side == Side::Receivables ? receivables : payables);
}

ReceiptPlan ReceiptChecks::plan(const ledger::ControlRecord& control) const
{
    // A reference of spaces alone counts as missing, since trimmed() leaves it empty.
    if (QString::fromStdString(entry_.reference).trimmed().isEmpty())
        refuse(ReceiptMessage::ReferenceMissing, EntryField::Reference);
    db::Money debits;
    db::Money credits;
    for (const DistributionRow& row : entry_.rows) {
        debits += row.debit;
        credits += row.credit;
    }
    if (debits != credits)
        refuse(ReceiptMessage::OutOfBalance, EntryField::RowAccount, 1);

    ReceiptPlan plan;
    plan.period = int(control.integer(tablesOf(entry_.side).periodField));
    plan.controlAccount = control.integer(tablesOf(entry_.side).controlAccountField);
    plan.bankAccount = control.firstBankAccount();
    // Rows are numbered from 1 as the user sees them. A row without an amount is never posted, so
    // an empty row with no account is not refused.
    for (int row = 1; row <= int(entry_.rows.size()); ++row) {
        const DistributionRow& line = entry_.rows[size_t(row - 1)];
        if (!line.hasAmount())
            continue;
        // An entry not from a party may not touch the control account. An account of 0 is left to
        // the next loop.
        if (entry_.notFromParty && line.account != 0 && line.account == plan.controlAccount)
            refuse(ReceiptMessage::ControlNotFromParty, EntryField::RowAccount, row);
        plan.postedRows.push_back(row);
    }
    // A separate pass, so a control-account refusal on a later row comes before the
    // missing-account refusal of an earlier one.
    for (int row : plan.postedRows) {
        const DistributionRow& line = entry_.rows[size_t(row - 1)];
        if (line.account == 0)
            throw rowWithoutAccount(row, languageId_);
        if (line.account == plan.controlAccount) {
            // Each row is rounded to cents before it is added: two credits of 10.004 give 20.00,
            // not the 20.01 that rounding their sum would give.
            plan.controlDebit += ledger::roundedAmount(line.debit);
            plan.controlCredit += ledger::roundedAmount(line.credit);
        }
    }
    return plan;
}

std::optional<PartyRecord> ReceiptChecks::checkBooks(PostingTables& tables) const
{
    // Stays empty for an entry not from a party, and no invoice is checked then; the reference is
    // checked either way.
    std::optional<PartyRecord> found;
    if (!entry_.notFromParty) {
        found = party(tables.parties);
        checkInvoicesAsShown(tables.rows, *found);
    }
    checkReferenceNotIssued();
    return found;
}

PartyRecord ReceiptChecks::party(Parties& parties) const
{
    auto found = parties.find(entry_.code);
    // refuse always throws, so the move below runs only on a found party.
    if (!found)
        refuse(ReceiptMessage::UnknownParty, EntryField::Code);
    return std::move(*found);
}

void ReceiptChecks::checkInvoicesAsShown(SubledgerRows& rows, const PartyRecord& party) const
{
    // Payments are counted from 1; that number goes into InvoiceChanged together with the invoice.
    for (size_t number = 1; number <= entry_.payments.size(); ++number) {
        const AppliedPayment& payment = entry_.payments[number - 1];
        // Only a payment that writes a row pays its invoice; a zero leaves it as it is now.
        if (ledger::roundedAmount(payment.payment) == db::Money()
            || rows.invoiceBalance(party.code, payment.invoice) == payment.shownBalance)
            continue;
        const l10n::Text changed =
            entry_.side == Side::Receivables
                ? l10n::Text{"Invoice %1 of client %2 no longer has the balance that was shown: another entry changed "
                             "it meanwhile. Nothing was posted.",
                             "La facture %1 du client %2 n'a plus le solde affiché : une autre entrée l'a modifiée "
                             "entre-temps. Rien n'a été reporté."}
                : l10n::Text{"Invoice %1 of supplier %2 no longer has the balance that was shown: another entry "
                             "changed it meanwhile. Nothing was posted.",
                             "La facture %1 du fournisseur %2 n'a plus le solde affiché : une autre entrée l'a "
                             "modifiée entre-temps. Rien n'a été reporté."};
        // The first changed invoice stops the check, so later payments are not looked at.
        throw InvoiceChanged(
            changed.in(languageId_).arg(QString::fromStdString(payment.invoice), QString::fromStdString(party.code)),
            int(number), payment.invoice);
    }
}

void ReceiptChecks::checkReferenceNotIssued() const
{
    // A disbursement's reference is the number of the cheque written for it, which the cheque run
    // and every other payment must not issue again. A receipt's reference is the client's own
    // cheque number, none of ours: receipts keep any number.
    if (entry_.side != Side::Payables)
        return;
    // A reference that yields no cheque number passes. Otherwise it is refused only when
    // issuedChequeNumbers reports that number as already issued.
    const auto number = chequeNumberValue(storedInvoice(entry_.reference));
    if (!number || issuedChequeNumbers(company_, {*number}).empty())
        return;
    throw SaleRefused(alreadyIssued(*number, languageId_) + u' '
                          + l10n::Text{"Type another reference.", "Entrez une autre référence."}.in(languageId_),
                      EntryField::Reference);
}

void ReceiptChecks::checkRowsDistinct(const ReceiptRows& rows) const
{
    // A row's key within the entry (the date is the entry's). The rows in the order of their keys,
    // rows of one key in their own order: the first row refused is the earliest whose key a row
    // before it holds.
    const auto keyOf = [&rows](size_t index) {
        const SubledgerRow& row = rows.rows[index];
        return std::tuple<std::string_view, std::string_view, RowType>(row.invoice, row.reference, row.type);
    };
    std::vector<size_t> byKey(rows.rows.size());
    std::iota(byKey.begin(), byKey.end(), size_t(0));
    // Sorting the indices by key, then by index, puts rows of one key side by side in entry order.
    // Keys A, B, A at 0, 1, 2 sort to 0, 2, 1, and index 2 is refused because it follows index 0
    // with the same key.
    std::sort(byKey.begin(), byKey.end(),
              [&](size_t a, size_t b) { return std::pair(keyOf(a), a) < std::pair(keyOf(b), b); });
    std::optional<size_t> refused;
    // Keeps the smallest refused index across all keys, which is the earliest duplicate in the
    // entry.
    for (size_t at = 1; at < byKey.size(); ++at)
        if (keyOf(byKey[at]) == keyOf(byKey[at - 1]) && (!refused || byKey[at] < *refused))
            refused = byKey[at];
    if (refused)
        throw takenRefusal(rows, *refused);
}

SaleRefused ReceiptChecks::takenRefusal(const ReceiptRows& rows, size_t index) const
{
    const SubledgerRow& row = rows.rows[index];
    const QString message = l10n::Text{"Invoice %1 already has a row of type \"%2\" of this date and reference.",
                                       "La facture %1 a déjà une ligne de type « %2 » de cette date et de cette "
                                       "référence."}
                                .in(languageId_)
                                .arg(QString::fromStdString(row.invoice), typeName(entry_.side, row.type, languageId_));
    // A payment's row is placed on that payment's invoice line. A row whose paymentOf is 0 is
    // placed on the reference.
    const int payment = rows.paymentOf[index];
    return payment != 0 ? SaleRefused(message, EntryField::Invoice, payment)
                        : SaleRefused(message, EntryField::Reference);
}

void ReceiptChecks::refuse(ReceiptMessage message, EntryField field, int row) const
{
    // Always throws; party() and plan rely on it never returning.
    throw SaleRefused(receiptMessage(entry_.side, message, languageId_), field, row);
}

} // namespace tamdesk::subledger
