#pragma once
// The control record's fields that invoicing numbers, checks and posts with: the last number of each
// document type, the tax rates, the invoicing period, the receivables and tax accounts, and the
// payment kinds.
#include "DocumentRecords.h"
#include "LineRules.h"
#include "PaymentRules.h"

#include <cstdint>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

struct InvoicingControl {
    std::int64_t id = 0; // the record's identity, which a save locks
    std::int64_t lastInvoice = 0;
    std::int64_t lastOrder = 0;
    std::int64_t lastQuote = 0;
    TaxRates rates; // what every line's taxes are checked against
    int period = 0;
    std::int64_t receivablesAccount = 0;
    std::int64_t federalTaxAccount = 0;
    std::int64_t provincialTaxAccount = 0;
    PaymentKindList paymentKinds{};

    std::int64_t lastNumber(DocumentType type) const;
};

// The counter field of a document type: "Ctrl_fa_invoice", "Ctrl_fa_order" or "Ctrl_fa_quote".
const char* counterField(DocumentType type);

// The control record as it stands (its first row).
InvoicingControl readInvoicingControl(db::Database& company);

} // namespace tamdesk::inv
