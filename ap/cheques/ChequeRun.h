#pragma once
// Posting the printed list of cheques, without a window: one ledger entry per cheque (journal 4,
// the period of its date's month, its number as reference, the payee as description), one bank
// item per cheque that pays, each supplier's balance and last payment date, one payment row per
// invoice paid and one for what a cheque pays on account, the next cheque number, and both cheque
// tables emptied, all in one transaction through the posting engine. Everything is checked first: a
// refusal names its cheque and nothing is written; a cheque below zero refuses the run.
#include "ChequePeriod.h"
#include "ChequeRecords.h"

#include "ledger/Posting.h"

#include <QString>

#include <stdexcept>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::cheques {

// A run refused before anything was written; the message is in the user's language.
class ChequeRunRefused : public std::runtime_error {
public:
    explicit ChequeRunRefused(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The largest cheque the run posts is just under this amount.
inline constexpr std::int64_t ChequeAmountLimit = 10'000'000;

// Whether the cheque has a bank item: it pays something. A cheque of 0 (credits netting its
// invoices) moves no money, and the reconciliation gets no item for nothing.
bool hasBankItem(const RunHeader& header);

// What the books receive for the cheques: one entry per cheque with a line per distribution line
// that has both an account and an amount (lines on another account than the first line's add to
// the posted line of the same account, period, date and number), and the bank items of those that
// have one, in the cheques' order. Every cheque must have its date; none is below zero.
ledger::Posting chequeRunPosting(const std::vector<RunCheque>& cheques, const std::vector<PeriodName>& periods);

// Posts the list of cheques as it is under the run's locks (the cheque tables' write locks, the
// control record, the suppliers), waiting for other workstations as `wait` says. What checkRun
// (ChequeRunChecks.h) refuses, checked before the locks and again under them when the books
// changed meanwhile, refuses the whole run (ChequeRunRefused in `languageId`'s language). Runs
// started at once on one list post each cheque once; the later ones find the list empty. Returns
// how many cheques were posted.
int postChequeRun(db::Database& company, int languageId, kitcore::LockWait& wait);

} // namespace tamdesk::cheques
