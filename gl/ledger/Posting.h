#pragma once
// What a posting puts into the books: entries of lines (each line one amount on one account in one
// period) and the bank items that go with them. Amounts carry the sign of the books: debits
// positive, credits negative.
#include "core/DateTime.h"
#include "core/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::ledger {

// Journal numbers of the posted lines.
enum Journal : int {
    GeneralJournal = 0,
    SalesJournal = 1,
    CashReceiptsJournal = 2,
    PurchasesJournal = 3,
    CashDisbursementsJournal = 4,
    SalariesJournal = 5,
    SalariesDisbursementsJournal = 6,
};

struct Line {
    std::int64_t account = 0;
    int period = 0;
    int journal = GeneralJournal;
    db::Date date;
    std::string reference;
    db::Money amount;        // rounded once to cents when posted
    std::string type;        // the general journal's entry type; empty for every other journal
    std::string description;
    // Written in place of `description` when that is just its account's own description as the
    // posting reads the account (writtenDescription); none: `description` as it stands.
    std::optional<std::string> insteadOfAccountDescription;
    // Adds the amount to the line already posted with the same account, period, journal, date and
    // reference (a new line when there is none), as the cheque update does.
    bool addToExisting = false;
    friend bool operator==(const Line&, const Line&) = default;
};

struct Entry {
    std::vector<Line> lines; // their rounded amounts sum to zero
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Bank item types.
enum BankItemType : int { Deposit = 1, PayablesCheque = 2, PayrollCheque = 3 };

struct BankItem {
    int type = Deposit;
    std::string reference;
    std::string code; // client, supplier or employee; empty for an item without one
    std::string name;
    db::Date date;
    db::Money amount; // as posted to the bank account: deposits positive, cheques negative
    friend bool operator==(const BankItem&, const BankItem&) = default;
};

struct Posting {
    std::vector<Entry> entries;
    std::vector<BankItem> bankItems;
    friend bool operator==(const Posting&, const Posting&) = default;
};

} // namespace tamdesk::ledger
