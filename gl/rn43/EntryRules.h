#pragma once
// What a general journal entry may be saved as: a reference and a date, lines whose amounts are
// not negative and that name an account when they carry an amount, and debits equal to credits
// over the lines actually written (those with an account). Rules give message ids; the form shows
// their texts.
#include "JournalEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace tamdesk::gl {

enum class EntryMessage {
    InvalidAccount,
    EmptyReference,
    ZeroDate,
    Duplicate,
    OutOfBalance,
    EnterReference,
    EnterAccount,
    NegativeAmount,
};
l10n::Text entryMessage(EntryMessage message);

// A line is written to jgld.DB when it names an account; a blank line is dropped.
bool isWritten(const JournalLine& line);

struct EntryTotals {
    db::Money debit;
    db::Money credit;
    friend bool operator==(const EntryTotals&, const EntryTotals&) = default;
};
// The header's totals: the debits and the credits of the lines written.
EntryTotals totalsOf(const std::vector<JournalLine>& lines);

// Why a line cannot be kept: a negative amount, or an amount without an account.
std::optional<EntryMessage> lineRefusal(const JournalLine& line);

// Why an entry cannot be saved, checked in this order: reference, date, each line, balance.
std::optional<EntryMessage> saveRefusal(const std::string& reference, bool hasDate,
                                        const std::vector<JournalLine>& lines);

// Typing an amount on one side of a line clears the other side.
void setDebit(JournalLine& line, db::Money debit);
void setCredit(JournalLine& line, db::Money credit);

} // namespace tamdesk::gl
