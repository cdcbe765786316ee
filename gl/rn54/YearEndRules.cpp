/*
 * Pure year-end arithmetic on account columns, with no database. yearEndMayRun decides from the
 * period numbers and two flags, and isProfitAndLoss sorts accounts by the first letter of their
 * type. closeYear moves current into last year, sums each account's 14 current columns into a
 * closing balance, and opens balance accounts at that closing. It pools revenue and expense
 * closings into a profit, which it adds to the retained earnings account's opening.
 */
#include "YearEndRules.h"

#include <algorithm>

namespace tamdesk::gl {

bool yearEndMayRun(int glPeriod, int periods, bool endOfMonthReceivables, bool endOfMonthPayables)
{
    // Being past the last period also passes: 13 against 12 is true, 12 against 13 is false.
    return glPeriod >= periods && endOfMonthReceivables && endOfMonthPayables;
}

bool isProfitAndLoss(std::string_view type)
{
    if (type.empty())
        return false;
    // Only the first character counts, so " Revenue" is not closed. "Dépenses" is closed because
    // it starts with 'D'.
    switch (type.front()) {
    case 'R': case 'r': case 'E': case 'e': case 'D': case 'd':
        return true;
    default:
        return false;
    }
}

std::optional<ClosedYear> closeYear(std::vector<AccountColumns> accounts, std::int64_t retainedEarnings)
{
    const auto retained = std::find_if(accounts.begin(), accounts.end(),
                                       [&](const AccountColumns& a) { return a.account == retainedEarnings; });
    // An account number of 0 is refused even if some account carries it.
    if (retainedEarnings == 0 || retained == accounts.end())
        return std::nullopt;
    ClosedYear closed;
    for (AccountColumns& account : accounts) {
        // Copied before the current columns are summed and cleared.
        account.lastYear = account.current;
        db::Money closing;
        for (const db::Money& column : account.current)
            closing += column;
        account.current.fill(db::Money());
        // The retained earnings account is closed like any other. If its type is revenue, its
        // balance goes into the profit first and returns with it: -5 and -10 give it -15.
        if (isProfitAndLoss(account.type))
            closed.profit += closing;
        else
            account.current[13] = closing;
        if (account.type.empty())
            account.type = std::string("A"); // moved in: assigning the literal draws a false overlap warning from GCC 12
    }
    // This must run before accounts is moved, because retained points into that vector.
    retained->current[13] += closed.profit;
    closed.accounts = std::move(accounts);
    return closed;
}

} // namespace tamdesk::gl
