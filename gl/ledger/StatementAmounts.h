#pragma once
// The amounts of a financial statement's tags, computed in memory from the period columns of one
// or more companies' accounts, on exact money. Detail tags (types 1 to 6) sum the accounts of their
// list over every company; totals (types 7 to 12) take the running sum of their category up to
// their level, which is then started again, so no amount is counted twice.
#include "ledger/Balances.h"
#include "kit/core/TypedPeriod.h"

#include "core/Money.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::l10n {
class Formatter;
}

namespace tamdesk::ledger {

inline constexpr int PresentationDateType = 13;
inline constexpr int PeriodType = 14;
inline constexpr int HighestTotalLevel = 6;
// Period 14 of a statement asks for the opening balances.
inline constexpr int OpeningPeriod = 14;

// A tag's definition as the template's tag rows keep it.
struct TagDefinition {
    int number = 0;
    int fieldType = 0; // 1 to 14; anything else prints as zero
    bool debit = true; // false: printed with its sign reversed
    int totalLevel = 1;
    std::vector<std::int64_t> accounts;
};

// The type of a field-type text: the value of its first two characters, 0 when they are no number.
int fieldTypeCode(const QString& fieldTypeText);
// The accounts of an account list, one a line; a line that is no number names account 0.
std::vector<std::int64_t> accountList(const QString& lines);
// The statement period typed by the user: a whole number from 1 to 14, otherwise the refusal.
kitcore::TypedPeriod statementPeriod(const QString& text);

// One company's accounts and their period columns, read once.
class CompanyLedger {
public:
    static CompanyLedger read(db::Database& company);
    // Only what the tags read: the accounts of their detail tags, and of those only the column sets
    // their types use (the others left at zero). Given the statement period, only the period columns
    // the tags read for it; without it, every period.
    static CompanyLedger read(db::Database& company, const std::vector<TagDefinition>& tags,
                              std::optional<int> period = std::nullopt);

    using Columns = std::array<std::array<db::Money, LastPeriod + 1>, 3>; // [set][period 0..13]
    void add(std::int64_t account, const Columns& columns) { accounts_[account] = columns; }
    const Columns* find(std::int64_t account) const;

private:
    std::unordered_map<std::int64_t, Columns> accounts_;
};

// The amount a detail tag (types 1 to 6) takes from one company for period 1 to 14.
db::Money detailAmount(const CompanyLedger& company, const TagDefinition& tag, int period);

// Every amount tag's amount (ledger sign, debits positive), the tags taken in the order they stand in
// the template, the companies added together.
std::map<int, db::Money> statementAmounts(const std::vector<TagDefinition>& tagsInTextOrder,
                                          const std::vector<const CompanyLedger*>& companies, int period);

// The printed text of an amount: its sign reversed for a credit tag, rounded to whole units (halves
// away from zero), in the regional currency format without decimals, right-aligned to 17 characters
// with at most 15 leading blanks.
QString statementAmountText(db::Money amount, bool debit, const l10n::Formatter& formatter);

} // namespace tamdesk::ledger
