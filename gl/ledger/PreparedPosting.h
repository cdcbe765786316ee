#pragma once
// A posting checked against a company's books and ready to write: every amount rounded once to
// cents by the currency field's rule, every entry balanced, every period one a ledger posts into, every
// account found (with the identity of its row, which the posting locks, and the description its
// lines may depend on), and the lines in the order
// of the ledger's account index, so the writes walk each index once.
#include "ledger/Balances.h"
#include "ledger/Posting.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

struct PreparedLine {
    Line line;                   // amount rounded to cents
    int entry = 0;               // 1-based, for messages
    int lineNumber = 0;          // 1-based within its entry
    std::int64_t existingId = 0; // the posted line it adds to (addToExisting), 0 for a new line
};

// An account the posting adds to, as the check read its row of glm.
struct PreparedAccount {
    std::int64_t id = 0;                  // the identity of its glm row, which the posting locks
    std::bitset<LastPeriod + 1> periods;  // the current periods its lines post into
    // The amounts of those periods as the check read them (the other periods are not read), which
    // the write adds to when the books have not changed since (writePosting).
    std::array<db::Money, LastPeriod + 1> currentAsRead{};
    // Some line of it is written with a description that depends on the account's
    // (Line::insteadOfAccountDescription): its description as the check read it, which the write
    // uses when the books have not changed since.
    bool describesLines = false;
    std::string descriptionAsRead;
};

struct PreparedPosting {
    std::vector<PreparedLine> lines;
    std::vector<BankItem> bankItems;                  // amounts rounded to cents
    std::map<std::int64_t, PreparedAccount> accounts; // by account number
};

// The amount as the currency field stores it: rounded once to cents, halves to even.
db::Money roundedAmount(db::Money amount);

// The description `line` is written with, its account described as `accountDescription`.
const std::string& writtenDescription(const Line& line, std::string_view accountDescription);

// Checks the posting against the company's chart of accounts and the periods a ledger posts into
// (isPostingPeriod). PostingError when it cannot be posted; nothing is written either way.
PreparedPosting preparePosting(db::Database& company, const Posting& posting);

} // namespace tamdesk::ledger
