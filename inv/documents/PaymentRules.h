#pragma once
// How an invoice's grand total is settled among the control record's ten payment kinds: which
// kinds the payment dialog shows, what it proposes, when a distribution is accepted and which part
// is charged to the client's account.
#include "DocumentRecords.h"

#include "core/Money.h"

#include <array>
#include <cstdint>
#include <string>

namespace tamdesk::inv {

struct PaymentKind {
    std::string name;
    std::int64_t account = 0;
    friend bool operator==(const PaymentKind&, const PaymentKind&) = default;
};

using PaymentKindList = std::array<PaymentKind, PaymentKinds>;
using PaymentAmounts = std::array<db::Money, PaymentKinds>;

// A kind is offered when it has a name (blanks are none) and an account.
bool isPaymentKindShown(const PaymentKind& kind);

// Every shown kind on the receivables account gets the whole grand total, the others 0.
PaymentAmounts proposedPayments(const PaymentKindList& kinds, std::int64_t receivablesAccount, db::Money grandTotal);

// The exact sum of the amounts.
db::Money paymentsTotal(const PaymentAmounts& amounts);

// A distribution is accepted when its sum is exactly the grand total.
bool distributesGrandTotal(const PaymentAmounts& amounts, db::Money grandTotal);

// The part charged to the client's account: the sum of the amounts of every kind on the
// receivables account.
db::Money amountOnAccount(const PaymentKindList& kinds, const PaymentAmounts& amounts, std::int64_t receivablesAccount);

} // namespace tamdesk::inv
