#pragma once
// The figures of the general ledger report, without widgets: an account's opening balance for a
// period, and the running totals the report keeps as it prints accounts and lines (an account's
// transaction total and ending balance; the debit and credit totals of the lines and of the
// accounts' balances).
#include "core/Money.h"

#include <cstdint>

namespace tamdesk::ledger {
class AccountBalances;
}

namespace tamdesk::gl {

// Period 14 asks for every period of the year.
inline constexpr int AllPeriods = 14;

// Periods 1 and below and 14: the opening balance of the year; 2 to 13: the opening balance plus the
// movements of the periods before it.
db::Money openingBalance(const ledger::AccountBalances& account, std::int64_t period);

class LedgerTotals {
public:
    explicit LedgerTotals(std::int64_t period) : period_(period) {}

    // An account's band: its opening balance counts in the balance column of its sign until its
    // lines end.
    void startAccount(db::Money opening);
    // One printed line. Every amount is first rounded to cents, halves away from zero. In the year's
    // report a line of period 0 is part of the opening balance and counts nowhere; in period 0's
    // report the lines count in the transaction total but not in the ending balance.
    void addLine(std::int64_t linePeriod, db::Money amount);
    // After the account's lines: the ending balance replaces the opening balance in the balance
    // columns.
    void endAccount();

    db::Money transactionTotal() const { return transactionTotal_; }
    db::Money endingBalance() const { return endingBalance_; }
    db::Money linesDebit() const { return linesDebit_; }
    db::Money linesCredit() const { return linesCredit_; }
    db::Money debitBalances() const { return debitBalances_; }
    db::Money creditBalances() const { return creditBalances_; }

private:
    void addBalance(db::Money balance, int sign);

    std::int64_t period_;
    db::Money opening_;
    db::Money transactionTotal_;
    db::Money endingBalance_;
    db::Money linesDebit_;
    db::Money linesCredit_;
    db::Money debitBalances_;
    db::Money creditBalances_;
};

} // namespace tamdesk::gl
