#pragma once
// What the cheque run makes sure of before it writes, in one function: the run calls it before it
// takes its locks and, when the books changed meanwhile, again under them, so that the two can
// never check different things. Everything is keyed by the suppliers' codes and the invoices as
// the rows hold them, however the list writes them.
#include "ChequeRecords.h"

#include "subledger/PartyRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockSet;
}
namespace tamdesk::ledger {
class PostingError;
}

namespace tamdesk::cheques {

// A list the run may post, and what its writes need.
struct CheckedRun {
    std::vector<Cheque> cheques; // suppliers and invoices as the rows hold them
    std::map<std::string, subledger::PartyRecord> suppliers; // by code, as found
    std::int64_t controlId = 0;
    int nextNumber = 0;
};

// Checks the list as read (ChequeRunRefused, naming its cheque or invoice; nothing is written):
// every cheque has its date and an amount under the limit, its supplier on file, no payment row
// the books or an earlier line of the list already hold, and a number not issued; the last number
// is whole; no invoice is paid past zero. Reads tables only, no query: it runs inside the run's
// transaction too.
CheckedRun checkRun(db::Database& company, const std::vector<Cheque>& list, int languageId);

// Adds the locks the checked run's own writes need (the cheque tables, the control record, the
// suppliers); the posting's are the engine's.
void addRunLocks(const CheckedRun& run, kitcore::LockSet& locks);

// The numbers (from 1) of the distribution lines that reach the books: those with an account and
// an amount.
std::vector<int> postedLineNumbers(const ChequeHeader& header);

// The payment row a cheque's line writes.
subledger::SubledgerRow paymentRow(const ChequeHeader& header, const ChequeLine& line);

// Refusals in `languageId`'s language that name their cheque.
[[noreturn]] void refuseTakenPayment(const ChequeHeader& header, const ChequeLine& line, int languageId);
[[noreturn]] void refuseFromEngine(const ledger::PostingError& error, const std::vector<Cheque>& cheques,
                                   int languageId);

} // namespace tamdesk::cheques
