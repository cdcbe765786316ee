#include "ledger/PreparedPosting.h"

#include "ledger/Balances.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingError.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "core/Error.h"
#include "db/Table.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace tamdesk::ledger {

namespace {

auto lineKey(const Line& line)
{
    return std::tie(line.account, line.period, line.journal, line.date, line.reference);
}

bool sameLineKey(const Line& a, const Line& b) { return lineKey(a) == lineKey(b); }

// The identity of the posted line with this account, period, journal, date and reference, 0 when
// there is none.
std::int64_t postedLine(db::Dataset& lines, const Line& line)
{
    if (!lines.findKey({line.account, line.period, line.journal, line.date, line.reference}))
        return 0;
    return lines.bookmark();
}

} // namespace

int yearPeriods(db::Database& company)
{
    return ControlRecord(company).yearPeriods();
}

db::Money roundedAmount(db::Money amount) { return amount.roundedToCents(db::Rounding::HalfEven); }

PreparedPosting preparePosting(db::Database& company, const Posting& posting)
{
    return preparePosting(company, posting, yearPeriods(company));
}

PreparedPosting preparePosting(db::Database& company, const Posting& posting, int periods)
{
    PreparedPosting prepared;
    db::Table glm(company, "glm");
    for (size_t e = 0; e < posting.entries.size(); ++e) {
        const int entry = int(e) + 1;
        db::Money sum;
        const auto& lines = posting.entries[e].lines;
        for (size_t l = 0; l < lines.size(); ++l) {
            PreparedLine made{lines[l], entry, int(l) + 1, 0};
            made.line.amount = roundedAmount(made.line.amount);
            const auto& line = made.line;
            if (line.period < 0 || line.period > periods)
                throw PostingError::periodOutOfRange(entry, made.lineNumber, line.period, periods);
            if (!prepared.accounts.contains(line.account)) {
                const auto row = glm.readByKey({line.account});
                if (!row)
                    throw PostingError::missingAccount(entry, made.lineNumber, line.account);
                prepared.accounts[line.account] = row->id;
            }
            try {
                sum += line.amount;
            } catch (const db::EDBEngineError&) {
                throw PostingError::amountTooLarge(entry, made.lineNumber, line.amount);
            }
            prepared.lines.push_back(std::move(made));
        }
        if (sum != db::Money())
            throw PostingError::unbalanced(entry, sum);
    }
    for (size_t i = 0; i < posting.bankItems.size(); ++i) {
        auto item = posting.bankItems[i];
        item.amount = roundedAmount(item.amount);
        prepared.bankItems.push_back(std::move(item));
    }

    // Index order; lines that add to one posted line are kept together in their given order.
    std::stable_sort(prepared.lines.begin(), prepared.lines.end(),
                     [](const PreparedLine& a, const PreparedLine& b) { return lineKey(a.line) < lineKey(b.line); });

    // Lines that add to a posted line: found now, so the posting can lock them; several lines of
    // this posting with the same key go into one line.
    std::vector<PreparedLine> merged;
    merged.reserve(prepared.lines.size());
    std::optional<db::Dataset> posted;
    for (auto& made : prepared.lines) {
        if (made.line.addToExisting && !merged.empty() && merged.back().line.addToExisting
            && sameLineKey(merged.back().line, made.line)) {
            try {
                merged.back().line.amount += made.line.amount;
            } catch (const db::EDBEngineError&) {
                throw PostingError::amountTooLarge(made.entry, made.lineNumber, made.line.amount);
            }
            continue;
        }
        if (made.line.addToExisting) {
            if (!posted) {
                posted.emplace(company);
                posted->setTableName("gla");
                posted->setIndexName("Gla_accnt_period");
                posted->open();
            }
            made.existingId = postedLine(*posted, made.line);
        }
        merged.push_back(std::move(made));
    }
    prepared.lines = std::move(merged);
    return prepared;
}

} // namespace tamdesk::ledger
