#include "SalePosting.h"

#include "PostingRefusal.h"
#include "SaleChecks.h"
#include "SaleRules.h"

#include "kit/core/LockSet.h"
#include "ledger/CheckedPosting.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingError.h"
#include "ledger/PreparedPosting.h"

#include "db/Database.h"

#include <optional>
#include <string>

namespace tamdesk::subledger {

namespace {

// One ledger line per row that carries an amount, in the rows' order: a row that keeps its
// account's description (as the ledger reads the account) is described by the memo or the name.
ledger::Posting ledgerPosting(const SaleEntry& entry, const SalePlan& plan, const std::string& partyName)
{
    const std::string byMemo = memoDescription(entry.memo, partyName, entry.cash);
    ledger::Entry posted;
    posted.lines.reserve(plan.postedRows.size());
    for (int row : plan.postedRows) {
        const SaleRow& line = entry.rows[size_t(row - 1)];
        ledger::Line made;
        made.account = line.account;
        made.period = plan.period;
        made.journal = tablesOf(entry.side).journal;
        made.date = entry.date;
        made.reference = plan.invoice;
        made.amount = line.debit - line.credit;
        made.description = line.description;
        made.insteadOfAccountDescription = byMemo;
        posted.lines.push_back(std::move(made));
    }
    return {{std::move(posted)}, {}};
}

// The sale as checked: the rows, the client (supplier) and the amount its account takes.
struct CheckedSale {
    SalePlan plan;
    PartyRecord party;
    db::Money amount; // the control row's, rounded; 0 without one
    std::optional<ledger::Posting> posting;
};

} // namespace

void postSale(db::Database& company, const SaleEntry& entry, int languageId, kitcore::LockWait& wait)
{
    const SaleChecks checks(company, entry, languageId);
    std::optional<PostingTables> tables; // the last check's
    const ledger::CheckedPosting<CheckedSale> sale{
        .check =
            [&] {
                tables.emplace(company, entry.side);
                // The control record read once: the period and control account of the rows.
                CheckedSale checked{checks.plan(checks.readControl()), checks.party(*tables), {}, {}};
                const SalePlan& plan = checked.plan;
                if (plan.controlRow != 0) {
                    const SaleRow& row = entry.rows[size_t(plan.controlRow - 1)];
                    checked.amount = ledger::roundedAmount(signedAmount(entry.side, row.debit, row.credit));
                }
                checked.posting = ledgerPosting(entry, plan, checked.party.name);
                return checked;
            },
        .lock = [&](const CheckedSale& checked,
                    kitcore::LockSet& locks) { locks.add(tablesOf(entry.side).parties, checked.party.id); },
        .write =
            [&](const CheckedSale& checked, bool inCheckSnapshot) {
                if (checked.plan.controlRow == 0)
                    return;
                // Another workstation may have taken the number since the check, unless the check
                // read in this very transaction, which no other writer has entered since.
                if (!inCheckSnapshot)
                    checks.checkInvoice(tables->rows, checked.party);
                writeParty(*tables, entry, checked.plan.invoice, checked.party, checked.amount, languageId);
            },
        .refuse =
            [&](const ledger::PostingError& error, const CheckedSale& checked) {
                throw placedRefusal(error, checked.plan.postedRows,
                                    entryMessage(entry.side, EntryMessage::OutOfBalance, languageId),
                                    [&](int row) { return entry.rows[size_t(row - 1)].debit != db::Money(); },
                                    languageId);
            },
    };
    sale.post(company, wait);
}

} // namespace tamdesk::subledger
