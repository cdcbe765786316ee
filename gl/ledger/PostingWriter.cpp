#include "ledger/PostingWriter.h"

#include "ledger/Balances.h"
#include "ledger/LineNumber.h"
#include "ledger/PostingError.h"
#include "ledger/PreparedPosting.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/Table.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tamdesk::ledger {

namespace {

std::function<void(int)>& afterWriteHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Counts the rows written and lets a test's hook stop the posting after any of them.
class WriteCounter {
public:
    void wrote()
    {
        ++rows_;
        if (afterWriteHook())
            afterWriteHook()(rows_);
    }

private:
    int rows_ = 0;
};

PostingError tooLarge(const PreparedLine& made)
{
    return PostingError::amountTooLarge(made.entry, made.lineNumber, made.line.amount);
}

// The period columns of one account row with the posting's amounts added.
struct AccountUpdate {
    std::int64_t id = 0;
    db::FieldChanges changes;
};

std::vector<AccountUpdate> accountUpdates(db::Table& glm, const PreparedPosting& posting, bool unchangedSincePrepared)
{
    const GlmColumns columns = GlmColumns::current(glm.info());
    // Sums per account and period, in account order (the lines are in index order).
    std::map<std::int64_t, std::map<int, std::pair<db::Money, const PreparedLine*>>> sums;
    for (const auto& made : posting.lines) {
        auto& [sum, first] = sums[made.line.account][made.line.period];
        if (!first)
            first = &made;
        try {
            sum += made.line.amount;
        } catch (const db::EDBEngineError&) {
            throw tooLarge(made);
        }
    }
    std::vector<AccountUpdate> updates;
    updates.reserve(sums.size());
    for (const auto& [account, periods] : sums) {
        const auto id = posting.accounts.at(account);
        // The period columns the posting adds to, and no other of the row's forty-odd.
        std::vector<int> fields;
        for (const auto& [period, sumAndLine] : periods)
            fields.push_back(columns.position(ColumnSet::Current, period));
        std::optional<std::vector<db::Value>> stored;
        if (unchangedSincePrepared) {
            stored.emplace();
            for (const auto& [period, sumAndLine] : periods)
                stored->emplace_back(posting.currentAsRead.at(account)[size_t(period)]);
        } else {
            stored = glm.readById(id, fields);
        }
        if (!stored) // deleted since the posting was checked
            throw PostingError::missingAccount(periods.begin()->second.second->entry,
                                               periods.begin()->second.second->lineNumber, account);
        AccountUpdate update{id, {}};
        size_t read = 0;
        for (const auto& [period, sumAndLine] : periods) {
            try {
                update.changes.emplace_back(fields[read], (*stored)[read].toMoney() + sumAndLine.first);
            } catch (const db::EDBEngineError&) {
                throw tooLarge(*sumAndLine.second);
            }
            ++read;
        }
        updates.push_back(std::move(update));
    }
    return updates;
}

// The amounts of the posted lines that this posting adds to.
std::vector<std::pair<std::int64_t, db::Money>> lineUpdates(db::Table& gla, const PreparedPosting& posting)
{
    const int amount = gla.fieldIndex("Gla_amount");
    std::vector<std::pair<std::int64_t, db::Money>> updates;
    for (const auto& made : posting.lines) {
        if (made.existingId == 0)
            continue;
        const auto row = gla.readById(made.existingId);
        if (!row)
            throw db::EDBEngineError(db::ErrorCode::RecordChanged,
                                     "The posted line was deleted by another user. Table: gla.");
        try {
            updates.emplace_back(made.existingId, row->values[size_t(amount)].toMoney() + made.line.amount);
        } catch (const db::EDBEngineError&) {
            throw tooLarge(made);
        }
    }
    return updates;
}

// The new lines as gla stores them, numbered on from the highest line.
std::vector<db::CheckedRow> checkedNewLines(db::Database& company, const db::Table& gla, const PreparedPosting& posting)
{
    std::int64_t number = nextLineNumber(company);
    std::vector<db::CheckedRow> rows;
    rows.reserve(posting.lines.size());
    for (const auto& made : posting.lines) {
        if (made.existingId != 0)
            continue;
        const auto& line = made.line;
        rows.push_back(gla.checked({line.account, line.period, line.journal, line.date, line.reference, line.amount,
                                    line.type, number++, line.description}));
    }
    return rows;
}

} // namespace

void setAfterWriteHook(std::function<void(int)> hook) { afterWriteHook() = std::move(hook); }

void writePosting(db::Database& company, const PreparedPosting& posting, bool unchangedSincePrepared)
{
    db::Table glm(company, "glm");
    db::Table gla(company, "gla");
    // Everything that could be refused is worked out before the first write, the new lines checked
    // as gla stores them.
    const auto accounts = accountUpdates(glm, posting, unchangedSincePrepared);
    const auto lines = lineUpdates(gla, posting);
    const auto newLines = checkedNewLines(company, gla, posting);

    WriteCounter counter;
    for (const auto& update : accounts) {
        glm.update(update.id, update.changes);
        counter.wrote();
    }
    const int amount = gla.fieldIndex("Gla_amount");
    for (const auto& [id, total] : lines) {
        gla.update(id, {{amount, total}});
        counter.wrote();
    }
    for (const db::CheckedRow& row : newLines) {
        gla.insert(row);
        counter.wrote();
    }
    if (!posting.bankItems.empty()) {
        db::Table concil(company, "concil");
        for (const auto& item : posting.bankItems) {
            // Concil_seq is left to the table; Concil_tag stays unset until a reconciliation.
            concil.insert({item.type, item.reference, db::Value(), item.code, item.name, item.date, item.amount});
            counter.wrote();
        }
    }
}

} // namespace tamdesk::ledger
