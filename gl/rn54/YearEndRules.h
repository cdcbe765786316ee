#pragma once
// The year end's computations, without the tables: when it may run, which accounts it closes into
// retained earnings, and what each account's columns become.
#include "core/Money.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::gl {

// The ledger stands at the last period of its year, or past it (a ledger of 12 periods moved on to
// its thirteenth, whose column the year end closes as it closes every other), and receivables and
// payables have done their ends of year.
bool yearEndMayRun(int glPeriod, int periods, bool endOfMonthReceivables, bool endOfMonthPayables);

// Revenue and expense accounts (type word beginning with R, E or D in either case, in English or
// French) are closed into retained earnings; every other account is a balance account.
bool isProfitAndLoss(std::string_view type);

// One account's type and its current and last-year sets; index 0 to 12 are periods 1 to 13,
// index 13 the set's opening balance (column 14).
struct AccountColumns {
    std::int64_t account = 0;
    std::string type;
    std::array<db::Money, 14> current{};
    std::array<db::Money, 14> lastYear{};
    friend bool operator==(const AccountColumns&, const AccountColumns&) = default;
};

// The accounts after the year end, and the year's profit (in the ledger's sign: a profit is
// negative, a credit to retained earnings). Last year's columns take the current ones; a balance
// account opens at its closing balance; a revenue or expense account opens at zero, its closing
// balance going to the profit, which the retained earnings account's opening balance receives;
// an account without a type becomes "A". Nothing when `retainedEarnings` is not among the
// accounts.
struct ClosedYear {
    std::vector<AccountColumns> accounts;
    db::Money profit;
};
std::optional<ClosedYear> closeYear(std::vector<AccountColumns> accounts, std::int64_t retainedEarnings);

} // namespace tamdesk::gl
