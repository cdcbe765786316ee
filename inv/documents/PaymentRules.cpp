/*
 * Settles an invoice's grand total over the payment kinds, index by index: which kinds are shown,
 * the proposal, the exact sum, and the part charged to the receivables account.
 */
#include "PaymentRules.h"

#include <algorithm>

namespace tamdesk::inv {

bool isPaymentKindShown(const PaymentKind& kind)
{
    // An empty name, or one made of spaces only, counts as none.
    return kind.account != 0 && std::ranges::any_of(kind.name, [](char c) { return c != ' '; });
}

PaymentAmounts proposedPayments(const PaymentKindList& kinds, std::int64_t receivablesAccount, db::Money grandTotal)
{
    PaymentAmounts amounts{};
    for (size_t k = 0; k < kinds.size(); ++k)
        if (isPaymentKindShown(kinds[k]) && kinds[k].account == receivablesAccount)
            amounts[k] = grandTotal;
    return amounts;
}

db::Money paymentsTotal(const PaymentAmounts& amounts)
{
    db::Money total;
    for (db::Money amount : amounts)
        total += amount;
    return total;
}

bool distributesGrandTotal(const PaymentAmounts& amounts, db::Money grandTotal)
{
    return paymentsTotal(amounts) == grandTotal;
}

db::Money amountOnAccount(const PaymentKindList& kinds, const PaymentAmounts& amounts, std::int64_t receivablesAccount)
{
    db::Money onAccount;
    for (size_t k = 0; k < kinds.size(); ++k)
        if (kinds[k].account != 0 && kinds[k].account == receivablesAccount)
            onAccount += amounts[k];
    return onAccount;
}

} // namespace tamdesk::inv
