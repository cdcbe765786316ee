#include "ledger/PreparedPosting.h"

#include "ledger/Balances.h"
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
// there is none. The account index holds the account and period only (within them the lines stand
// in posting order), so the journal, date and reference are compared within that range; each value
// is compared as the table stores it (the reference cut to its field). The journal is compared as an
// expression (+Gla_jrnl), which no index serves: the journal and period index would otherwise be as
// good a choice to the storage, and a period's lines of one journal are far more than an account's.
std::int64_t postedLine(db::Database& company, const db::Table& gla, const Line& line)
{
    db::Dataset lines(company);
    lines.setSql("SELECT __id AS Line_id FROM gla WHERE Gla_accnt = :account AND Gla_period = :period "
                 "AND +Gla_jrnl = :journal AND Gla_date = :date AND Gla_reference = :reference ORDER BY __id LIMIT 1");
    lines.setForwardOnly(true);
    struct KeyPart {
        const char* param;
        const char* field;
        db::Value value;
    };
    const KeyPart key[] = {{"account", "Gla_accnt", db::Value(line.account)},
                           {"period", "Gla_period", db::Value(line.period)},
                           {"journal", "Gla_jrnl", db::Value(line.journal)},
                           {"date", "Gla_date", db::Value(line.date)},
                           {"reference", "Gla_reference", db::Value(line.reference)}};
    for (const auto& part : key)
        lines.setParam(part.param, gla.normalised(gla.fieldIndex(part.field), part.value));
    lines.open();
    lines.first();
    const std::int64_t found = lines.eof() ? 0 : lines.field("Line_id").asInteger();
    lines.close();
    return found;
}

} // namespace

int yearPeriods(db::Database& company)
{
    db::Dataset control(company);
    control.setTableName("ctrl");
    control.open();
    control.first();
    const int periods = control.eof() ? 0 : int(control["Ctrl_periods"].asInteger());
    return std::clamp(periods, 0, LastPeriod);
}

db::Money roundedAmount(db::Money amount) { return amount.roundedToCents(db::Rounding::HalfEven); }

PreparedPosting preparePosting(db::Database& company, const Posting& posting)
{
    PreparedPosting prepared;
    const int periods = yearPeriods(company);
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
    std::optional<db::Table> gla;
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
            if (!gla)
                gla.emplace(company, "gla");
            made.existingId = postedLine(company, *gla, made.line);
        }
        merged.push_back(std::move(made));
    }
    prepared.lines = std::move(merged);
    return prepared;
}

} // namespace tamdesk::ledger
