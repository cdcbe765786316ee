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

#include <optional>

namespace tamdesk::subledger {

namespace {

std::string accountDescription(db::Table& glm, std::int64_t account)
{
    const auto row = glm.readByKey({account});
    return row ? row->values.at(size_t(glm.fieldIndex("Glm_description"))).toText() : std::string();
}

// One ledger line per row that carries an amount, in the rows' order.
ledger::Posting ledgerPosting(db::Database& company, const SaleEntry& entry, const SalePlan& plan,
                              const std::string& partyName)
{
    db::Table glm(company, "glm");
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
        made.description = lineDescription(line.description, accountDescription(glm, line.account), entry.memo,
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
