#pragma once
// The bank items of the receipts and disbursements postings: one item per posted line on the
// company's first bank account (Ctrl_bank_accnt1), with that line's amount. Only that account has
// bank items; lines on any other account give none.
#include "ledger/Posting.h"

#include <cstdint>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

// Ctrl_bank_accnt1 of the company's control record (0 when the record or the account is blank).
std::int64_t firstBankAccount(db::Database& company);

// One item like `item` (type, reference, code, name, date) per line of `entries` whose account is
// `bankAccount`, with the line's amount.
std::vector<BankItem> bankItemsFor(const std::vector<Entry>& entries, std::int64_t bankAccount, const BankItem& item);

} // namespace tamdesk::ledger
