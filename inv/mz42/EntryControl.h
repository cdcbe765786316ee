#pragma once
// What the document entry reads once from the company's control record when it starts: the tax
// rates and the general sales account that every line of the run uses, the period of the caption,
// the end-of-year notice and the payment kinds offered.
#include "LineRules.h"

#include <array>
#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

struct PaymentKind {
    std::string name;
    int account = 0;
    // A kind without a name or without an account is not offered.
    bool offered() const { return !name.empty() && account != 0; }
};

struct EntryControl {
    TaxRates rates;
    int generalSalesAccnt = 0;
    int period = 0;
    bool endOfYearPending = false;
    int receivablesAccnt = 0;
    std::array<PaymentKind, PaymentKinds> paymentKinds{};
};

EntryControl readEntryControl(db::Database& company);

} // namespace tamdesk::inv
