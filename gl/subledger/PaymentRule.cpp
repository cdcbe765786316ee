#include "PaymentRule.h"

namespace tamdesk::subledger {

db::Money appliedTotal(db::Money total, db::Money previous, db::Money typed)
{
    return total + typed - previous;
}

PaymentRows paymentRows(Side side, db::Money applied)
{
    const db::Money zero;
    const DebitCredit inflow = applied > zero ? DebitCredit{zero, applied} : DebitCredit{-applied, zero};
    const DebitCredit outflow{inflow.credit, inflow.debit};
    // Money received lowers what the client owes; money paid lowers what is owed to the supplier.
    return side == Side::Receivables ? PaymentRows{inflow, outflow} : PaymentRows{outflow, inflow};
}

} // namespace tamdesk::subledger
