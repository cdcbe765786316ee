#pragma once
// A receipt (disbursement) as the entry form hands it to the posting: from a client (to a
// supplier), applied to its open invoices, or not from one and only distributed to accounts.
#include "Side.h"

#include "core/DateTime.h"
#include "core/Money.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamdesk::subledger {

// The payment typed on one open invoice, with the fields of the invoice that its payment row copies.
struct AppliedPayment {
    std::string invoice;
    std::string salesrep; // receivables: the salesrep of the invoice's row; empty on payables
    db::Money payment;    // negative for a returned (NSF) cheque or a refund
    // The invoice's balance as the window showed it when the payment was typed: the posting pays
    // the invoice only while the books still hold that balance.
    db::Money shownBalance;
};

// One journal line of the distribution: at most one of debit and credit is not zero.
struct DistributionRow {
    std::int64_t account = 0;
    db::Money debit;
    db::Money credit;

    bool hasAmount() const { return debit != db::Money() || credit != db::Money(); }
};

struct ReceiptEntry {
    Side side = Side::Receivables;
    std::string code;          // the client (supplier); unused when notFromParty
    bool notFromParty = false; // "Receipt not from a client" ("Disbursement not to a supplier")
    std::string reference;     // required; stored cut to 10 characters
    db::Date date;
    std::string memo;
    bool nsf = false;                     // a returned cheque (receivables only)
    std::vector<AppliedPayment> payments; // one per open invoice, in the invoice order; zeros write nothing
    std::vector<DistributionRow> rows;    // row numbers count from 1
};

} // namespace tamdesk::subledger
