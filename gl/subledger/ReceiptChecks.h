#pragma once
// What a receipt (disbursement) must pass before anything is written, in the order the entry
// checks it, and what the posting then does with it.
#include "PartyRecord.h"
#include "ReceiptEntry.h"
#include "ReceiptMessages.h"
#include "ReceiptRows.h"
#include "SaleEntry.h"

#include "ledger/ControlRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::subledger {

struct ReceiptPlan {
    int period = 0;                  // the subledger's current period
    std::int64_t controlAccount = 0; // the receivables (payables) account
    std::int64_t bankAccount = 0;    // the first bank account; 0 when the company has none
    std::vector<int> postedRows;     // the rows (from 1) that carry an amount
    db::Money controlDebit;          // the posted debits and credits on the control account, in cents
    db::Money controlCredit;
};

class ReceiptChecks {
public:
    ReceiptChecks(db::Database& company, const ReceiptEntry& entry, int languageId);

    // The checks of the entry alone, in order: the reference, debits equal to credits over every
    // row, no control account when not from a client, an account on every amount. SaleRefused.
    // The control record is the one the posting read (readControl).
    ReceiptPlan plan(const ledger::ControlRecord& control) const;
    // The fields of the control record that plan() reads, read now.
    ledger::ControlRecord readControl() const;
    // What the books must still hold for the entry to post as its window showed it, looked at
    // before the locks and, when the books changed meanwhile, again under them inside the posting's
    // transaction, by this one function so that the two looks cannot differ: the client (supplier)
    // found by its code; each invoice paid still at the balance the window showed (else
    // InvoiceChanged); on payables, a reference that is no cheque number already issued.
    // SaleRefused. The client as stored now; none when not from one. Read through the posting's
    // `tables`.
    std::optional<PartyRecord> checkBooks(PostingTables& tables) const;
    // No two rows with one key. SaleRefused naming the invoice. A key another entry stored is
    // refused by the table when the rows are written (takenRefusal): looked for before, it would
    // cost a read a row and still leave the insert to find it.
    void checkRowsDistinct(const ReceiptRows& rows) const;
    // The refusal of the row `index` of `rows`, whose key was found taken, naming its invoice.
    SaleRefused takenRefusal(const ReceiptRows& rows, size_t index) const;

private:
    PartyRecord party(Parties& parties) const;
    void checkInvoicesAsShown(SubledgerRows& rows, const PartyRecord& party) const;
    void checkReferenceNotIssued() const;
    [[noreturn]] void refuse(ReceiptMessage message, EntryField field, int row = 0) const;

    db::Database& company_;
    const ReceiptEntry& entry_;
    int languageId_;
};

} // namespace tamdesk::subledger
