#pragma once
// What a printing run makes sure of before anything is printed, with the list held: no cheque
// below zero, the first number read again from the control record (another run may have used it
// since it was offered), no number of the run already issued as a cheque in the books, every
// cheque as the editor's save checks it (its accounts, and its invoices still owed what it pays on
// them), and no payment on account under a number that is an invoice of its supplier. Then the
// list is numbered.
#include "ChequeNumbering.h"
#include "ChequeRecords.h"
#include "ChequeRun.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::cheques {

// The first number typed was given by another run since it was offered; `next()` is the number
// the control record now proposes.
class FirstNumberUsed : public ChequeRunRefused {
public:
    FirstNumberUsed(const QString& message, std::int64_t next);
    std::int64_t next() const { return next_; }

private:
    std::int64_t next_;
};

// The identity of the control record's row.
std::int64_t controlRecordId(db::Database& company);

// Whether another run gave the first number since the form offered `offered`: the control
// record's number has moved on past it (`stored`), and the typed number lies between the two.
bool usedMeanwhile(std::int64_t first, std::int64_t offered, std::int64_t stored);

// Refuses (ChequeRunRefused, naming its payee and its amount) the first cheque of the list whose
// amount is below zero: it would debit the bank with money that never came in. A cheque of 0 passes:
// its credits settle its invoices and it moves no money.
void checkNoNegativeCheque(const std::vector<RunCheque>& cheques, int languageId);

// Print's first steps, with the list's tables held by the caller: no cheque below zero, the control
// record's number read under its lock (FirstNumberUsed), the numbers checked against the cheques
// issued, each cheque as the editor's save checks it, and no payment on account under a number that
// is an invoice of its supplier (ChequeRunRefused, nothing written), then the list numbered.
// Nothing when the typed text cannot number the list (as numberCheques).
std::optional<ChequeNumbers> startChequeRun(db::Database& company, const std::string& typed, std::int64_t offered,
                                            int languageId, kitcore::LockWait& wait);

} // namespace tamdesk::cheques
