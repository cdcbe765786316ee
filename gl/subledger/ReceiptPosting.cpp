#include "ReceiptPosting.h"

#include "PostingRefusal.h"
#include "ReceiptChecks.h"
#include "SaleRules.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"
#include "ledger/BankItems.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "ledger/PostingWriter.h"
#include "ledger/PreparedPosting.h"

#include "core/Text.h"
#include "db/Database.h"
#include "db/ReadSnapshot.h"

#include <optional>

namespace tamdesk::subledger {

namespace {

inline constexpr size_t BankItemNameLength = 40;

// One ledger line per row that carries an amount, in the rows' order, and the bank items of the
// lines on the first bank account. `party` is the client (supplier); none when not from one.
ledger::Posting ledgerPosting(const ReceiptEntry& entry, const ReceiptPlan& plan, const PartyRecord* party)
{
    const bool receipts = entry.side == Side::Receivables;
    const std::string reference = storedInvoice(entry.reference); // as the subledger rows hold it
    // Not from a client, the memo alone: no client's name may stand in for it.
    const std::string description = party ? lineDescription({}, {}, entry.memo, party->name, false) : entry.memo;
    ledger::Entry posted;
    for (int row : plan.postedRows) {
        const DistributionRow& line = entry.rows[size_t(row - 1)];
        ledger::Line made;
        made.account = line.account;
        made.period = plan.period;
        made.journal = receipts ? ledger::CashReceiptsJournal : ledger::CashDisbursementsJournal;
        made.date = entry.date;
        made.reference = reference;
        made.amount = line.debit - line.credit;
        made.description = description;
        posted.lines.push_back(std::move(made));
    }
    ledger::BankItem item;
    item.type = receipts ? ledger::Deposit : ledger::PayablesCheque;
    item.reference = reference;
    item.code = party ? party->code : std::string();
    item.name = party ? party->name : db::cutToCharacters(entry.memo, BankItemNameLength);
    item.date = entry.date;
    ledger::Posting posting{{std::move(posted)}, {}};
    posting.bankItems = ledger::bankItemsFor(posting.entries, plan.bankAccount, item);
    return posting;
}

} // namespace

InvoiceChanged::InvoiceChanged(QString message, int payment, std::string invoice)
    : SaleRefused(std::move(message), EntryField::Invoice, payment), invoice_(std::move(invoice))
{
}

void postReceipt(db::Database& company, const ReceiptEntry& entry, int languageId, kitcore::LockWait& wait)
{
    const ReceiptChecks checks(company, entry, languageId);
    std::optional<db::ReadSnapshot> snapshot(std::in_place, company); // every check before the locks in one read
    // The control record read once: the period, control and bank accounts of the rows.
    const ledger::ControlRecord control(company);
    const ReceiptPlan plan = checks.plan(control);
    const std::optional<PartyRecord> party = checks.checkBooks();
    std::optional<ReceiptRows> rows;
    if (party) {
        rows = receiptRows(entry, party->code, plan.controlDebit, plan.controlCredit);
        checks.checkRowsFree(*rows);
    }
    const ledger::Posting posting = ledgerPosting(entry, plan, party ? &*party : nullptr);

    kitcore::LockSet locks(company);
    if (party)
        locks.add(tablesOf(entry.side).parties, party->id);
    try {
        const ledger::PreparedPosting prepared = ledger::preparePosting(company, posting);
        snapshot.reset(); // the locks are waited for, and the posting written, outside it
        ledger::addLocks(prepared, locks);
        kitcore::postAtomically(company, locks, wait, [&] {
            // Another workstation may have paid an invoice, or issued the cheque number, since the
            // checks before the locks: under them, before this posting writes its own bank item of
            // that number, the books are checked again by the same function.
            const std::optional<PartyRecord> locked = checks.checkBooks(party ? &*party : nullptr);
            ledger::writePosting(company, prepared);
            if (!locked)
                return;
            updateAfterPayment(company, entry.side, *locked, rows->balanceChange, entry.date, entry.nsf);
            // Each row's key is looked at again under the locks, just before the row is written: a
            // row taken since the checks refuses the whole posting.
            if (const auto taken = insertRowsUnlessTaken(company, entry.side, rows->rows))
                throw checks.takenRefusal(*rows, *taken);
        });
    } catch (const ledger::PostingError& error) {
        const QString outOfBalance = receiptMessage(entry.side, ReceiptMessage::OutOfBalance, languageId);
        throw placedRefusal(error, plan.postedRows, outOfBalance,
                            [&](int row) { return entry.rows[size_t(row - 1)].debit != db::Money(); }, languageId);
    }
}

} // namespace tamdesk::subledger
