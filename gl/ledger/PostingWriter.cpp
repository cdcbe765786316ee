#include "ledger/PostingWriter.h"

#include "ledger/Balances.h"
#include "ledger/LineNumber.h"
#include "ledger/PostingError.h"
#include "ledger/PreparedPosting.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/Table.h"

#include <optional>
#include <string>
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

// The period columns of one account row with the posting's amounts added, and the description its
// lines are written with (PreparedAccount::describesLines).
struct AccountUpdate {
    std::int64_t number = 0;
    const PreparedAccount* account = nullptr;
    db::FieldChanges changes;
    std::optional<std::string> descriptionNow; // read again: the books changed since the check

    const std::string& description() const { return descriptionNow ? *descriptionNow : account->descriptionAsRead; }
};

std::vector<AccountUpdate> accountUpdates(db::Table& glm, const PreparedPosting& posting, bool unchangedSincePrepared)
{
    const GlmColumns columns = GlmColumns::current(glm.info());
    std::vector<AccountUpdate> updates;
    updates.reserve(posting.accounts.size());
    // The sum of each period an account's lines post into, with the first line of the period.
    std::vector<std::pair<db::Money, const PreparedLine*>> sums;
    // The lines are in index order: each account's lines stand together, in period order.
    const auto& lines = posting.lines;
    for (size_t at = 0; at < lines.size();) {
        const std::int64_t number = lines[at].line.account;
        const PreparedAccount& account = posting.accounts.at(number);
        // The period columns the posting adds to, and no other of the row's forty-odd, and the
        // description when it is needed, as the check read them, or as they stand when the books
        // changed since.
        AccountUpdate& update = updates.emplace_back(AccountUpdate{number, &account, {}, {}});
        update.changes.reserve(account.periods.count());
        sums.clear();
        for (; at < lines.size() && lines[at].line.account == number; ++at) {
            const PreparedLine& made = lines[at];
            const int period = made.line.period;
            if (sums.empty() || sums.back().second->line.period != period) {
                update.changes.emplace_back(columns.position(ColumnSet::Current, period),
                                            account.currentAsRead[size_t(period)]);
                sums.emplace_back(db::Money(), &made);
            }
            try {
                sums.back().first += made.line.amount;
            } catch (const db::EDBEngineError&) {
                throw tooLarge(made);
            }
        }
        if (!unchangedSincePrepared) {
            std::vector<int> fields;
            fields.reserve(update.changes.size() + 1);
            for (const auto& [field, value] : update.changes)
                fields.push_back(field);
            if (account.describesLines)
                fields.push_back(glm.fieldIndex("Glm_description"));
            auto stored = glm.readById(account.id, fields);
            if (!stored) { // deleted since the posting was checked
                const PreparedLine& first = *sums.front().second;
                throw PostingError::missingAccount(first.entry, first.lineNumber, number);
            }
            for (size_t read = 0; read < update.changes.size(); ++read)
                update.changes[read].second = std::move((*stored)[read]);
            if (account.describesLines)
                update.descriptionNow = stored->back().toText();
        }
        for (size_t change = 0; change < sums.size(); ++change) {
            db::Value& total = update.changes[change].second;
            try {
                total = total.toMoney() + sums[change].first;
            } catch (const db::EDBEngineError&) {
                throw tooLarge(*sums[change].second);
            }
        }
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
        const auto row = gla.readById(made.existingId, {amount});
        if (!row)
            throw db::EDBEngineError(db::ErrorCode::RecordChanged,
                                     "The posted line was deleted by another user. Table: gla.");
        try {
            updates.emplace_back(made.existingId, row->front().toMoney() + made.line.amount);
        } catch (const db::EDBEngineError&) {
            throw tooLarge(made);
        }
    }
    return updates;
}

// The new lines as gla stores them, numbered on from the highest line, each described as its
// account's update says. Each line's values are built once, in place, and handed to the check.
std::vector<db::CheckedRow> checkedNewLines(db::Table& gla, const PreparedPosting& posting,
                                            const std::vector<AccountUpdate>& accounts)
{
    std::int64_t number = nextLineNumber(gla);
    std::vector<db::CheckedRow> rows;
    rows.reserve(posting.lines.size());
    auto account = accounts.begin(); // in the lines' order of accounts
    for (const auto& made : posting.lines) {
        const auto& line = made.line;
        while (account->number != line.account)
            ++account;
        if (made.existingId != 0)
            continue;
        std::vector<db::Value> values;
        values.reserve(9);
        values.emplace_back(line.account);
        values.emplace_back(line.period);
        values.emplace_back(line.journal);
        values.emplace_back(line.date);
        values.emplace_back(line.reference);
        values.emplace_back(line.amount);
        values.emplace_back(line.type);
        values.emplace_back(number++);
        values.emplace_back(writtenDescription(line, account->description()));
        rows.push_back(gla.checked(std::move(values)));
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
    const auto newLines = checkedNewLines(gla, posting, accounts);

    WriteCounter counter;
    for (const auto& update : accounts) {
        glm.update(update.account->id, update.changes);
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
