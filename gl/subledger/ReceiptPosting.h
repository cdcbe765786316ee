#pragma once
// Posts a receipt (disbursement), without a window: one ledger line per distribution row with an
// amount (journal 2 or 4, the subledger's current period), one bank item per line on the first bank
// account, and for a receipt from a client (to a supplier) its payment rows, the row for what the
// control account moved beyond the payments, its dates and its balance, all in one transaction
// through the posting engine. Everything is checked before anything is written; a refusal
// (SaleRefused) leaves the books as they were. A refusal that names a payment gives the field
// Invoice and the payment's number in `payments` (from 1) as its row; one that names a distribution
// row gives a row field and the row's number.
#include "ReceiptEntry.h"
#include "SaleEntry.h"

#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::subledger {

// A payment refused because its invoice no longer has the balance the window showed: another entry
// paid or changed it since. The window reads the invoices again before the user goes on.
class InvoiceChanged : public SaleRefused {
public:
    InvoiceChanged(QString message, int payment, std::string invoice);
    const std::string& invoice() const { return invoice_; }

private:
    std::string invoice_;
};

// Waits for other workstations' locks as `wait` says; `languageId` is the refusals' language.
void postReceipt(db::Database& company, const ReceiptEntry& entry, int languageId, kitcore::LockWait& wait);

} // namespace tamdesk::subledger
