#pragma once
// What the document entry reads once from the company's control record when it starts: the tax
// rates and the general sales account that every line of the run uses, the period of the caption,
// the end-of-year notice and the payment kinds offered.
#include "LineRules.h"
#include "PaymentRules.h"

#include <array>
#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

struct EntryControl {
    TaxRates rates;
    int generalSalesAccnt = 0;
    int period = 0;
    bool endOfYearPending = false;
    int receivablesAccnt = 0;
    PaymentKindList paymentKinds{}; // offered as isPaymentKindShown says
};

EntryControl readEntryControl(db::Database& company);

} // namespace tamdesk::inv
