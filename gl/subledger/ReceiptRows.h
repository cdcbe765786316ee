#pragma once
// The subledger rows a receipt from a client (disbursement to a supplier) writes, and what its
// balance moves by: one payment row per invoice paid, and one row for what the control account
// moved beyond the payments, so that the rows written always add up to the control account's
// movement.
#include "PartyRecord.h"
#include "ReceiptEntry.h"

#include "core/Money.h"

#include <vector>

namespace tamdesk::subledger {

struct ReceiptRows {
    std::vector<SubledgerRow> rows; // the payments in the entry's order, then the difference row if any
    std::vector<int> paymentOf;     // for each row, its payment's number in the entry (from 1); 0 for the difference
    db::Money balanceChange;        // = the sum of the rows' amounts
};

// The type of the difference row: as the control account's one moved side says (a debit "4", a
// credit "5"); when both sides or neither moved, the side the difference moves the balance as: a
// debit raises what a client owes and lowers what is owed to a supplier, so a rise is "4" on
// receivables and "5" on payables, a fall "5" and "4".
RowType differenceType(Side side, db::Money controlDebit, db::Money controlCredit, db::Money difference);

// `controlDebit` and `controlCredit`: the sums of the debits and credits on the control account,
// as posted (in cents). Payments are rounded to cents as the currency field holds them.
ReceiptRows receiptRows(const ReceiptEntry& entry, const std::string& partyCode, db::Money controlDebit,
                        db::Money controlCredit);

} // namespace tamdesk::subledger
