#pragma once
// What the cheque run makes sure of before it writes, in one function: the run calls it before it
// takes its locks and, when the books changed meanwhile, again under them, so that the two can
// never check different things. Everything is keyed by the suppliers' codes and the invoices as
// the rows hold them, however the list writes them.
#include "ChequeRecords.h"

#include "subledger/PartyRecord.h"

#include <cstddef>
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
    std::vector<RunCheque> cheques; // suppliers and invoices as the rows hold them
    // The payment rows of the suppliers' cheques (addPaymentRows), cheque after cheque, and the
    // position in `cheques` of each row's cheque.
    std::vector<subledger::SubledgerRow> payments;
    std::vector<std::size_t> payer;
    std::map<std::string, subledger::PartyRecord> suppliers; // by code, as found
    std::int64_t controlId = 0;
    int nextNumber = 0;
};

// Checks the list as read (ChequeRunRefused, naming its cheque; nothing is written): no cheque
// below zero; every cheque has its date and an amount under the limit, its supplier on file, no
// payment row the books or an earlier line of the list already hold, a number not issued, and,
// when it pays on account, a number that is no invoice of its supplier; the last number is whole;
// each cheque passes the editor's check (chequeFault) against what the books and the list's
// earlier cheques leave owing. Reads tables only, no query: it runs inside the run's transaction
// too.
CheckedRun checkRun(db::Database& company, std::vector<RunCheque> list, int languageId);

// Refuses (ChequeRunRefused, naming the cheque) a cheque that pays on account under a number that
// is already an invoice of its supplier, which the payment on account would then pay. Print's first
// steps check the numbers the list is about to take; checkRun checks them again.
void checkOnAccountNumbers(db::Database& company, const std::vector<RunCheque>& numbered, int languageId);

// Refuses (ChequeRunRefused, naming the cheque) the first cheque of the list that the editor's save
// would refuse (chequeFault), each supplier's cheques checked against what the books and its
// earlier cheques of the list leave owing. Print's first steps check the list so; checkRun again.
void checkChequeList(db::Database& company, const std::vector<RunCheque>& list, int languageId);

// Adds the locks the checked run's own writes need (the cheque tables, the control record, the
// suppliers); the posting's are the engine's.
void addRunLocks(const CheckedRun& run, kitcore::LockSet& locks);

// The numbers (from 1) of the distribution lines that reach the books: those with an account and
// an amount.
std::vector<int> postedLineNumbers(const RunHeader& header);

// What a supplier's cheque moves on the payables account: its lines on line 1's account (none when
// line 1 has no account), by which the supplier's balance falls.
db::Money payablesMovement(const RunHeader& header);

// Adds to `rows` the rows a supplier's cheque writes, which add up to minus its payables movement:
// one payment row per line (the invoice it pays, no due date), and for what the cheque pays beyond
// its lines (an advance, paid on account) a payment row numbered by the cheque and due at its date,
// which no invoice settles.
void addPaymentRows(const RunCheque& cheque, std::vector<subledger::SubledgerRow>& rows);

// Refusals in `languageId`'s language that name their cheque.
[[noreturn]] void refuseTakenPayment(const RunHeader& header, const std::string& invoice, int languageId);
[[noreturn]] void refuseFromEngine(const ledger::PostingError& error, const std::vector<RunCheque>& cheques,
                                   int languageId);

} // namespace tamdesk::cheques
