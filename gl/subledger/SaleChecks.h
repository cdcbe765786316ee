#pragma once
// What a sale must pass before anything is written, in the order each side's entry checks it, and
// what the posting then does with it.
#include "EntryMessages.h"
#include "PartyRecord.h"
#include "SaleEntry.h"

#include "ledger/ControlRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::subledger {

// The entry as it will be posted.
struct SalePlan {
    int period = 0;                  // the subledger's current period
    std::int64_t controlAccount = 0; // the receivables (payables) account
    std::string invoice;             // cut to its stored size
    std::vector<int> postedRows;     // the rows (from 1) that carry an amount
    int controlRow = 0;              // the first of them on the control account; 0 for none
};

class SaleChecks {
public:
    SaleChecks(db::Database& company, const SaleEntry& entry, int languageId);

    // The checks of the entry alone (balance, invoice, reference, cash sale, an account on every
    // amount) against the control record as the posting read it. SaleRefused.
    SalePlan plan(const ledger::ControlRecord& control) const;
    // The fields of the control record that plan() reads, read now.
    ledger::ControlRecord readControl() const;
    // The client (supplier) found by its code and the invoice rule of the type: checked before the
    // posting, and again under the client's lock inside its transaction when the books changed
    // meanwhile. SaleRefused.
    PartyRecord party(PostingTables& tables) const;
    // The invoice rule of the type against the client's (supplier's) rows as they stand: with the
    // client, and again just before the posting writes its row, unless it writes in the very
    // transaction its check read in. SaleRefused.
    void checkInvoice(SubledgerRows& rows, const PartyRecord& party) const;

private:
    [[noreturn]] void refuse(EntryMessage message, EntryField field, int row = 0) const;
    void checkBalance() const;
    void checkInvoiceGiven() const;
    void checkReferenceGiven() const;

    db::Database& company_;
    const SaleEntry& entry_;
    int languageId_;
};

} // namespace tamdesk::subledger
