#pragma once
// The one check of a cheque's accounts and of what it pays, used by the editor's save and by the
// printing run (before its locks and again under them): a cheque the editor would not save is never
// posted, and a list crafted past the editor is refused the same way.
#include "ChequeRecords.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::cheques {

// The accounts of the control record a cheque's lines are checked against.
struct ChequeAccounts {
    std::int64_t payables = 0;       // Ctrl_ap_accnt
    std::int64_t bank = 0;           // Ctrl_bank_accnt1: the cheques' bank, the one with bank items
    std::vector<std::int64_t> banks; // every bank account of the record (Ctrl_bank_accnt1 to 5), 0 left out
};
ChequeAccounts readChequeAccounts(db::Database& company);

// What a supplier owes: each invoice that has rows at its balance (invoices as the rows hold them),
// and the sum of them all, credits included.
struct SupplierOwing {
    std::map<std::string, db::Money> invoices;
    db::Money balance;
};
SupplierOwing owingOf(std::map<std::string, db::Money> invoiceBalances);

// Takes off `owing` what a supplier's cheque (in stored form) pays on its invoices, so that the
// next cheque of the supplier is checked against what is left.
void takePaid(const RunCheque& cheque, SupplierOwing& owing);

// Whether a line of `paid` may be written on an invoice that stands at `balance`: it pays no more
// than the invoice owes and takes no more than its credit, so the invoice ends between zero and
// where it stood. A line below zero on an invoice owed would give back a payment as a cheque.
bool withinBalance(db::Money balance, db::Money paid);

// Why the cheque may not be posted, in `languageId`'s language, as a clause about the cheque ("its
// first line ..."); nothing when it may. `cheque` is in stored form (suppliers and invoices as the
// rows hold them); `owing` is its supplier's, after the list's other cheques, and is not read for a
// cheque without supplier. Checked in this order:
// - a supplier's cheque has its first line on the payables account; no other line is on it;
// - its bank line is on the company's bank account when it pays anything; no other line is on a
//   bank account;
// - lines 4 to 10 add up to zero or more: what the cheque settles leaves through its bank line;
//   a cheque of 0 to a payee who is not a supplier moves nothing;
// - its amount is what its bank line pays;
// - a supplier's lines are on invoices of the supplier, each within its invoice's balance; they
//   pay no more than its payables line, nor more than the supplier owes, its credits taken.
std::optional<QString> chequeFault(const RunCheque& cheque, const ChequeAccounts& accounts,
                                   const SupplierOwing& owing, int languageId);

// The cheque in stored form, as the run reads it.
RunCheque storedCheque(const Cheque& cheque);

// What the editor checks a cheque against when it is saved: the accounts, and its supplier's
// invoices as the books and the list's other cheques (all but the cheque of sequence `seq`)
// leave them.
struct ChequeBooks {
    ChequeAccounts accounts;
    SupplierOwing owing;
};
ChequeBooks readChequeBooks(db::Database& company, const std::string& supplier, std::int64_t seq);

} // namespace tamdesk::cheques
