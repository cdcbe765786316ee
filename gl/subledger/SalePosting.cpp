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
#include "db/Table.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tamdesk::subledger {

namespace {

// The description of each account, read once an account (the rows of a sale often share one),
// and only that field of it; empty for an account not on file, which the posting refuses.
class AccountDescriptions {
public:
    explicit AccountDescriptions(db::Database& company)
        : glm_(company, "glm"), field_(glm_.fieldIndex("Glm_description"))
    {
    }

    const std::string& of(std::int64_t account)
    {
        const auto [at, added] = read_.try_emplace(account);
        if (added)
            if (const auto row = glm_.readByKey({account}, {field_}))
                at->second = row->front().toText();
        return at->second;
    }

private:
    db::Table glm_;
    int field_;
    std::map<std::int64_t, std::string> read_;
};

// One ledger line per row that carries an amount, in the rows' order.
ledger::Posting ledgerPosting(db::Database& company, const SaleEntry& entry, const SalePlan& plan,
                              const std::string& partyName)
{
    AccountDescriptions descriptions(company);
    ledger::Entry posted;
    for (int row : plan.postedRows) {
        const SaleRow& line = entry.rows[size_t(row - 1)];
        ledger::Line made;
        made.account = line.account;
        made.period = plan.period;
        made.journal = tablesOf(entry.side).journal;
        made.date = entry.date;
        made.reference = plan.invoice;
        made.amount = line.debit - line.credit;
        made.description = lineDescription(line.description, descriptions.of(line.account), entry.memo,
                                           partyName, entry.cash);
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
                checked.posting = ledgerPosting(company, entry, plan, checked.party.name);
                return checked;
            },
        .lock = [&](const CheckedSale& checked,
                    kitcore::LockSet& locks) { locks.add(tablesOf(entry.side).parties, checked.party.id); },
        .write =
            [&](const CheckedSale& checked) {
                if (checked.plan.controlRow == 0)
                    return;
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
