#pragma once
// Sales, purchases and memos for the sale benchmark and the generator: clients and suppliers added
// to a company, and random two-line entries posted one by one through the subledger posting.
#include "subledger/SaleEntry.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::bench {

// Adds clients (receivables) or suppliers (payables) to the company until it holds `count` of
// them, codes "C0000001" or "S0000001" and on, in one transaction; returns every code.
std::vector<std::string> fillParties(db::Database& company, subledger::Side side, int count);

// The control account and the first sales (purchases) account of a side, from the control record.
struct SideAccounts {
    std::int64_t control = 0;
    std::int64_t distribution = 0;
};
SideAccounts sideAccounts(db::Database& company, subledger::Side side);

// A two-line entry: the control account against the distribution account, for `amount`. A sale
// (purchase) raises what is owed; a debit memo debits the control account, a credit memo credits
// it; an adjustment debits it when `controlDebited`. The due date is 30 days after the date.
subledger::SaleEntry twoLineEntry(subledger::Side side, subledger::RowType type, const SideAccounts& accounts,
                                  std::string code, std::string invoice, std::string reference, db::Date date,
                                  db::Money amount, bool controlDebited = true);

// A number above every invoice "G<number>" of the company's client and supplier rows.
std::int64_t freshInvoice(db::Database& company);

// The parties entries go to, by side; a side without parties gets none.
struct Parties {
    std::vector<std::string> clients;
    std::vector<std::string> suppliers;
};

// `count` entries over both sides' parties: four in five a sale or purchase on a new invoice
// ("G" followed by `firstInvoice` + the entry's number), the others a debit, credit or adjustment
// memo against a sale or purchase made earlier among these entries. Amounts of 1.00 to 5,000.00
// with cents, dates in 2026.
std::vector<subledger::SaleEntry> randomSaleEntries(std::mt19937_64& random, db::Database& company,
                                                    const Parties& parties, int count, std::int64_t firstInvoice);

// Posts each entry through the subledger posting, with nothing else writing to the company.
void postEntries(db::Database& company, const std::vector<subledger::SaleEntry>& entries);

} // namespace tamdesk::bench
