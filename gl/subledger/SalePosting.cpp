#include "SalePosting.h"

#include "PostingRefusal.h"
#include "SaleChecks.h"
#include "SaleRules.h"

#include "kit/core/LockSet.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "ledger/PreparedPosting.h"

#include "db/Database.h"
#include "db/ReadSnapshot.h"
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
            for (const auto& row : glm_.readByKeyPrefix({account}, {field_}))
                at->second = row.front().toText();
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

} // namespace

void postSale(db::Database& company, const SaleEntry& entry, int languageId, kitcore::LockWait& wait)
{
    const SaleChecks checks(company, entry, languageId);
    std::optional<db::ReadSnapshot> snapshot(std::in_place, company); // every check before the locks in one read
    // The control record read once: the period and control account of the rows.
    const ledger::ControlRecord control(company);
    const SalePlan plan = checks.plan(control);
    const PartyRecord party = checks.party();
    const ledger::Posting posting = ledgerPosting(company, entry, plan, party.name);
    db::Money amount;
    if (plan.controlRow != 0) {
        const SaleRow& control = entry.rows[size_t(plan.controlRow - 1)];
        amount = ledger::roundedAmount(signedAmount(entry.side, control.debit, control.credit));
    }

    kitcore::LockSet locks(company);
    locks.add(tablesOf(entry.side).parties, party.id);
    try {
        const ledger::PreparedPosting prepared = ledger::preparePosting(company, posting);
        snapshot.reset(); // the locks are waited for, and the posting written, outside it
        ledger::post(company, prepared, locks, wait, [&] {
            const PartyRecord locked = checks.party();
            if (locked.id != party.id)
                checks.refuse(EntryMessage::UnknownParty, EntryField::Code);
            if (plan.controlRow != 0)
                writeParty(company, entry, plan.invoice, locked, amount, languageId);
        });
    } catch (const ledger::PostingError& error) {
        throw placedRefusal(error, plan.postedRows, entryMessage(entry.side, EntryMessage::OutOfBalance, languageId),
                            [&](int row) { return entry.rows[size_t(row - 1)].debit != db::Money(); }, languageId);
    }
}

} // namespace tamdesk::subledger
