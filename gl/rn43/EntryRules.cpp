/*
 * Turns entry message ids into English and French text pairs and applies the save rules to a
 * journal entry's lines. A line with account 0 counts as blank: it is left out of the totals, and
 * its amounts are refused only when they are not zero. saveRefusal checks the header fields first,
 * then each line through lineRefusal, then compares the totals from totalsOf. setDebit and
 * setCredit keep each line to one side.
 */
#include "EntryRules.h"

namespace tamdesk::gl {

l10n::Text entryMessage(EntryMessage message)
{
    switch (message) {
    case EntryMessage::InvalidAccount:
        return {"Invalid account number.", "Numéro de compte invalide"};
    case EntryMessage::EmptyReference:
        return {"The reference must not be empty.", "La référence ne peut pas être vide."};
    case EntryMessage::ZeroDate:
        return {"The date must be > 0.", "La date doit être > 0."};
    case EntryMessage::Duplicate:
        return {"This transaction already exists.  Please change the date or reference.",
                "Cette transaction existe déjà.  SVP changez la référence ou la date."};
    case EntryMessage::OutOfBalance:
        return {"The transaction is out of balance.", "La transaction ne balance pas."};
    case EntryMessage::EnterReference:
        return {"Please enter a reference.", "Entrez une référence SVP."};
    case EntryMessage::EnterAccount:
        return {"Please enter an account.", "Entrez un compte SVP."};
    case EntryMessage::NegativeAmount:
        break;
    }
    // NegativeAmount breaks out of the switch to reach this text, and so does any value the switch
    // does not match.
    return {"A debit or a credit cannot be negative.", "Un débit ou un crédit ne peut pas être négatif."};
}

bool isWritten(const JournalLine& line)
{
    // Account 0 marks a blank line, which totalsOf skips and a save does not write.
    return line.account != 0;
}

EntryTotals totalsOf(const std::vector<JournalLine>& lines)
{
    EntryTotals totals;
    for (const JournalLine& line : lines) {
        // A line with amounts but no account is left out of the sum; lineRefusal refuses that case
        // on its own.
        if (!isWritten(line))
            continue;
        totals.debit += line.debit;
        totals.credit += line.credit;
    }
    return totals;
}

std::optional<EntryMessage> lineRefusal(const JournalLine& line)
{
    const db::Money zero;
    if (line.debit < zero || line.credit < zero)
        return EntryMessage::NegativeAmount;
    // Example: account 0 with debit 5 gives EnterAccount, while account 0 with both sides zero
    // passes.
    if (!isWritten(line) && (line.debit > zero || line.credit > zero))
        return EntryMessage::EnterAccount;
    return std::nullopt;
}

std::optional<EntryMessage> saveRefusal(const std::string& reference, bool hasDate,
                                        const std::vector<JournalLine>& lines)
{
    if (reference.empty())
        return EntryMessage::EmptyReference;
    if (!hasDate)
        return EntryMessage::ZeroDate;
    // The first refusing line decides the message, so a negative amount is reported before any
    // imbalance.
    for (const JournalLine& line : lines)
        if (const auto refusal = lineRefusal(line))
            return refusal;
    const EntryTotals totals = totalsOf(lines);
    // Example: debits 100 and credits 60 give OutOfBalance; an entry whose lines are all blank
    // totals 0 against 0 and passes.
    if (totals.debit != totals.credit)
        return EntryMessage::OutOfBalance;
    return std::nullopt;
}

void setDebit(JournalLine& line, db::Money debit)
{
    line.debit = debit;
    // Example: a line with credit 20 given debit 50 ends with credit 0, but a debit of 0 leaves
    // the credit at 20.
    if (debit != db::Money())
        line.credit = db::Money();
}

void setCredit(JournalLine& line, db::Money credit)
{
    line.credit = credit;
    if (credit != db::Money())
        line.debit = db::Money();
}

} // namespace tamdesk::gl
