#pragma once
// PostingError: why a posting was refused before anything was written, naming the entry and line
// (both counted from 1) so the user can find them. what() holds the English message.
#include "core/Money.h"

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace tamdesk::ledger {

class PostingError : public std::runtime_error {
public:
    enum class Reason {
        MissingAccount,   // the line's account is not in the chart of accounts
        PeriodOutOfRange, // the line's period is not one a ledger posts into (isPostingPeriod)
        Unbalanced,       // the entry's rounded lines do not sum to zero
        AmountTooLarge,   // the amount, or the balance or line it adds to, would not fit
        BankItemTooLarge, // a bank item's amount does not fit
    };

    struct Details {
        Reason reason;
        int entry = 0;            // 1-based; bank items: the item's number
        int line = 0;             // 1-based; 0 for what concerns the whole entry
        std::int64_t account = 0; // MissingAccount
        int period = 0;           // PeriodOutOfRange
        db::Money amount;         // Unbalanced: the difference; AmountTooLarge: the line's amount
    };

    explicit PostingError(Details details);
    static PostingError missingAccount(int entry, int line, std::int64_t account);
    static PostingError periodOutOfRange(int entry, int line, int period);
    static PostingError unbalanced(int entry, db::Money difference);
    static PostingError amountTooLarge(int entry, int line, db::Money amount);

    Reason reason() const { return details_.reason; }
    const Details& details() const { return details_; }
    // The message in a language of the system (10 English, 21062 French).
    QString message(int languageId) const;
    // What is wrong without naming the entry or line, for a caller that names them its own way:
    // "the account 1234 does not exist.", "the lines are out of balance by 0.01.", ...
    QString reasonText(int languageId) const;

private:
    Details details_;
};

} // namespace tamdesk::ledger
