/*
 * Builds the subledger rows that a receipt from a client (or disbursement to a supplier) writes.
 * Each payment that is not zero after rounding gets one row. One difference row follows for
 * whatever the control account moved beyond those payments, and differenceType picks that row's
 * type.
 */
#include "ReceiptRows.h"

#include "SaleRules.h"

#include "ledger/PreparedPosting.h"

namespace tamdesk::subledger {

RowType differenceType(Side side, db::Money controlDebit, db::Money controlCredit, db::Money difference)
{
    const db::Money zero;
    if (controlDebit != zero && controlCredit == zero)
        return RowType::Debit;
    if (controlCredit != zero && controlDebit == zero)
        return RowType::Credit;
    const bool raises = difference > zero;
    return raises == (side == Side::Receivables) ? RowType::Debit : RowType::Credit;
}

ReceiptRows receiptRows(const ReceiptEntry& entry, const std::string& partyCode, db::Money controlDebit,
                        db::Money controlCredit)
{
    ReceiptRows made;
    made.balanceChange = signedAmount(entry.side, controlDebit, controlCredit);
    // The reference is kept in fields as long as the invoice's, and names the difference row.
    const std::string reference = storedInvoice(entry.reference);
    db::Money applied;
    made.rows.reserve(entry.payments.size() + 1);
    made.paymentOf.reserve(entry.payments.size() + 1);
    for (size_t number = 1; number <= entry.payments.size(); ++number) {
        const AppliedPayment& payment = entry.payments[number - 1];
        const db::Money amount = ledger::roundedAmount(payment.payment);
        // A payment that rounds to zero writes no row and adds no paymentOf entry, so paymentOf
        // keeps the entry's numbering despite the gaps.
        if (amount == db::Money())
            continue;
        made.rows.emplace_back(partyCode, storedInvoice(payment.invoice), reference, entry.date, RowType::Receipt,
                               std::nullopt, -amount, entry.memo, payment.salesrep, db::Money(), db::Money());
        made.paymentOf.push_back(int(number));
        applied += amount;
    }
    // Payment rows carry -amount, so this is the part of the control movement that the payments
    // leave over. For example, balanceChange -100.00 with payments 60.00 and 30.00 gives -100 + 90
    // = -10.00, which becomes the difference row. When the payments match exactly, no row is
    // written.
    const db::Money difference = made.balanceChange + applied;
    if (difference != db::Money()) {
        made.rows.emplace_back(partyCode, reference, reference, entry.date,
                               differenceType(entry.side, controlDebit, controlCredit, difference), entry.date,
                               difference, entry.memo, std::string(), db::Money(), db::Money());
        made.paymentOf.push_back(0);
    }
    return made;
}

} // namespace tamdesk::subledger
