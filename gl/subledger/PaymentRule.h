#pragma once
// How the payments typed on the open invoices move the distribution: the first row on the control
// account and the first row on the first bank account both take the whole applied total, on
// opposite sides, each time a payment changes. Both sides of both rows are set every time, so that
// a total back to zero leaves neither row with an amount.
#include "Side.h"

#include "core/Money.h"

namespace tamdesk::subledger {

struct DebitCredit {
    db::Money debit;
    db::Money credit;

    friend bool operator==(const DebitCredit&, const DebitCredit&) = default;
};

struct PaymentRows {
    DebitCredit control; // the receivables (payables) account's row
    DebitCredit bank;    // the first bank account's row

    friend bool operator==(const PaymentRows&, const PaymentRows&) = default;
};

// The applied total after one invoice's payment changed from `previous` to `typed`.
db::Money appliedTotal(db::Money total, db::Money previous, db::Money typed);

// The two rows for an applied total. Receivables: a positive total credits the control account
// and debits the bank; payables the other way round. A negative total exchanges the sides.
PaymentRows paymentRows(Side side, db::Money applied);

} // namespace tamdesk::subledger
