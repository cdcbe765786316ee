#pragma once
// What an invoice puts into the books: one journal-1 entry under its number, crediting each sales
// account with the sum of its lines and the two tax accounts with the header's taxes, and debiting
// each payment kind with its amount.
#include "DocumentRecords.h"
#include "InvoicingControl.h"
#include "PaymentRules.h"

#include "ledger/Posting.h"

#include "core/Money.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tamdesk::inv {

// Whether the line credits its sales account: all do but a line without an account and without an
// amount (a text line when there is no general sales account).
bool creditsSalesAccount(const DocumentLine& line);

// The lines' totals summed per sales account, the accounts in the order they first appear; only
// the lines that credit one.
std::vector<std::pair<std::int64_t, db::Money>> salesByAccount(const std::vector<DocumentLine>& lines);

// The entry of an invoice whose header carries its number, date, taxes and payment amounts;
// `clientName` describes every line. Sales accounts are credited even with 0 (a text line's
// account); payments and taxes only when not 0.
ledger::Posting invoicePosting(const DocumentHeader& header, const std::vector<DocumentLine>& lines,
                               const InvoicingControl& control, const std::string& clientName);

} // namespace tamdesk::inv
