#pragma once
// The trial balance without widgets: each account's movement of a period and its balance to date,
// each split into debit and credit by sign, the accounts of a range, and the report built from them
// in one pass over the chart of accounts.
#include "reportform/ReportFrame.h"
#include "kit/core/TypedPeriod.h"

#include "core/Money.h"

#include <QString>

#include <memory>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::ledger {
class AccountBalances;
}

namespace tamdesk::gl {

struct TrialBalanceSelection {
    QString fromAccount; // empty: the range is open at that end; not a number counts as 0
    QString toAccount;
    QString period;      // as typed; not a number counts as period 0
    bool zeroAccounts = false;
};

struct TrialBalanceFigures {
    db::Money currentDebit;
    db::Money currentCredit;
    db::Money ytdDebit;
    db::Money ytdCredit;
    bool allZero() const;
};

// Period 0: the opening balance in both pairs; 1 to 13: the period's movement and the balance at its
// end; 14: the balance at the year's end in both; below 0: the opening balance to date, no movement.
TrialBalanceFigures trialBalanceFigures(const ledger::AccountBalances& account, std::int64_t period);

// Whether an account is in the selection's range (each end applies on its own).
bool inAccountRange(std::int64_t account, const QString& fromAccount, const QString& toAccount);

// A period field the trial balance accepts: 0 to 13 (a text that is not a number reads as 0).
kitcore::TypedPeriod trialBalancePeriod(const QString& period);

std::unique_ptr<reportform::ReportDocument> buildTrialBalance(db::Database& company, const TrialBalanceSelection& selection,
                                                             const reportform::ReportHeading& heading);

} // namespace tamdesk::gl
