/*
 * Computes an account's opening balance for a period and keeps the report's running per-account
 * and grand totals.
 */
#include "LedgerFigures.h"

#include "ledger/Balances.h"

namespace tamdesk::gl {

using db::Money;
using ledger::ColumnSet;

Money openingBalance(const ledger::AccountBalances& account, std::int64_t period)
{
    if (period <= 1 || period >= AllPeriods)
        return account.opening(ColumnSet::Current);
    // Example: period 5 opens with the current columns' balance at the end of period 4.
    return account.endOfPeriod(ColumnSet::Current, int(period - 1));
}

// With sign -1 this takes a balance back out of the same column it went into, since the column
// follows the balance's own sign; zero counts as debit.
void LedgerTotals::addBalance(Money balance, int sign)
{
    if (balance < Money())
        creditBalances_ += sign > 0 ? balance : -balance;
    else
        debitBalances_ += sign > 0 ? balance : -balance;
}

void LedgerTotals::startAccount(Money opening)
{
    opening_ = opening;
    transactionTotal_ = Money();
    endingBalance_ = Money();
    addBalance(opening, +1);
}

void LedgerTotals::addLine(std::int64_t linePeriod, Money amount)
{
    if (period_ == AllPeriods && linePeriod == 0)
        return;
    const Money rounded = amount.roundedToCents(db::Rounding::HalfAwayFromZero);
    transactionTotal_ += rounded;
    if (period_ != 0)
        endingBalance_ += rounded;
    // A zero line falls in the credit branch and adds nothing; credits accumulate as a negative
    // sum.
    if (rounded > Money())
        linesDebit_ += rounded;
    else
        linesCredit_ += rounded;
}

// Example: with an opening of -100.00 and one line of +30.00, the credit column first holds
// -100.00. That -100.00 is then taken out and the ending balance of -70.00 put in.
void LedgerTotals::endAccount()
{
    endingBalance_ += opening_;
    addBalance(opening_, -1);
    addBalance(endingBalance_, +1);
}

} // namespace tamdesk::gl
