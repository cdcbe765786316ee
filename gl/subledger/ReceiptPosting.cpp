#include "ReceiptPosting.h"

#include "PostingRefusal.h"
#include "ReceiptChecks.h"
#include "SaleRules.h"

#include "kit/core/LockSet.h"
#include "ledger/BankItems.h"
#include "ledger/CheckedPosting.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingError.h"

#include "core/Text.h"
#include "db/Database.h"
#include "db/Table.h"

#include <optional>
#include <vector>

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
    const std::string description = party ? memoDescription(entry.memo, party->name, false) : entry.memo;
    ledger::Posting posting;
    ledger::Entry& posted = posting.entries.emplace_back();
    posted.lines.reserve(plan.postedRows.size());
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
    posting.bankItems = ledger::bankItemsFor(posting.entries, plan.bankAccount, item);
    return posting;
}

// The receipt (disbursement) as checked: the client (supplier), none when not from one, and the
// rows its payments write, each also as the subledger table checked it (in the same order).
struct CheckedReceipt {
    ReceiptPlan plan;
    std::optional<PartyRecord> party;
    std::optional<ReceiptRows> rows;
    std::vector<db::CheckedRow> checkedRows;
    std::optional<ledger::Posting> posting;
};

} // namespace

InvoiceChanged::InvoiceChanged(QString message, int payment, std::string invoice)
    : SaleRefused(std::move(message), EntryField::Invoice, payment), invoice_(std::move(invoice))
{
}

void postReceipt(db::Database& company, const ReceiptEntry& entry, int languageId, kitcore::LockWait& wait)
{
    const ReceiptChecks checks(company, entry, languageId);
    std::optional<PostingTables> tables; // the last check's
    const ledger::CheckedPosting<CheckedReceipt> receipt{
        .check =
            [&] {
                tables.emplace(company, entry.side);
                // The control record read once: the period, control and bank accounts of the rows.
                CheckedReceipt checked{checks.plan(checks.readControl()), checks.checkBooks(*tables), {}, {}, {}};
                if (checked.party) {
                    checked.rows = receiptRows(entry, checked.party->code, checked.plan.controlDebit,
                                               checked.plan.controlCredit);
                    checks.checkRowsDistinct(*checked.rows);
                    checked.checkedRows.reserve(checked.rows->rows.size());
                    for (const SubledgerRow& row : checked.rows->rows)
                        checked.checkedRows.push_back(tables->rows.checked(row));
                }
                checked.posting = ledgerPosting(entry, checked.plan, checked.party ? &*checked.party : nullptr);
                return checked;
            },
        .lock =
            [&](const CheckedReceipt& checked, kitcore::LockSet& locks) {
                if (checked.party)
                    locks.add(tablesOf(entry.side).parties, checked.party->id);
            },
        .write =
            [&](const CheckedReceipt& checked, bool) {
                if (!checked.party)
                    return;
                tables->parties.updateAfterPayment(*checked.party, checked.rows->balanceChange, entry.date, entry.nsf);
                // A row whose key another entry holds refuses the whole posting.
                if (const auto taken = insertRowsUnlessTaken(tables->rows, checked.checkedRows))
                    throw checks.takenRefusal(*checked.rows, *taken);
            },
        .refuse =
            [&](const ledger::PostingError& error, const CheckedReceipt& checked) {
                const QString outOfBalance = receiptMessage(entry.side, ReceiptMessage::OutOfBalance, languageId);
                throw placedRefusal(error, checked.plan.postedRows, outOfBalance,
                                    [&](int row) { return entry.rows[size_t(row - 1)].debit != db::Money(); },
                                    languageId);
            },
    };
    receipt.post(company, wait);
}

} // namespace tamdesk::subledger
