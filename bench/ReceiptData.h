#pragma once
// Receipts and disbursements for the generator and the posting benchmark: payments of earlier
// sales and purchases, made the way the entry form makes them (the control account's and the
// bank's rows from the applied total), and a client's open invoices read as the entry lists them.
#include "subledger/ReceiptEntry.h"
#include "subledger/SaleEntry.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::bench {

// A receipt (disbursement) from `code` on `date` applying `payments`, with the reference given:
// the control account and the company's first bank account move by the applied total.
subledger::ReceiptEntry paymentEntry(db::Database& company, subledger::Side side, std::string code,
                                     std::string reference, db::Date date,
                                     std::vector<subledger::AppliedPayment> payments);

// One receipt or disbursement for about one in two of `sales` (its sales and purchases; memos
// are passed over), paying all of the invoice or a part of it, references "P" followed by
// `firstReference` + the payment's number, ten days after the sale.
std::vector<subledger::ReceiptEntry> randomPayments(std::mt19937_64& random, db::Database& company,
                                                    const std::vector<subledger::SaleEntry>& sales,
                                                    std::int64_t firstReference);

// Posts each receipt through the subledger posting, with nothing else writing to the company.
void postPayments(db::Database& company, const std::vector<subledger::ReceiptEntry>& payments);

// Every invoice of the client with its balance (the sum of its rows) and its salesrep (the lowest
// when its rows differ), in invoice order, from one grouped read of the client's rows and one of
// their balances.
struct OpenInvoice {
    std::string invoice;
    std::string salesrep;
    db::Money balance;
};
std::vector<OpenInvoice> openInvoices(db::Database& company, const std::string& client);

} // namespace tamdesk::bench
