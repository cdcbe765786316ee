/*
 * Turns the posting engine's error into a SaleRefused that points at the entry's own row and
 * field, and builds the refusal for a row with an amount but no account. An unbalanced error, or
 * one with no line, is placed on row 1's account.
 */
#include "PostingRefusal.h"

#include "ledger/PostingError.h"

#include "l10n/Text.h"

namespace tamdesk::subledger {

SaleRefused placedRefusal(const ledger::PostingError& error, const std::vector<int>& postedRows,
                          const QString& outOfBalance, const std::function<bool(int row)>& isDebit, int languageId)
{
    const auto& details = error.details();
    if (details.reason == ledger::PostingError::Reason::Unbalanced) // once rounded to cents
        return SaleRefused(outOfBalance, EntryField::RowAccount, 1);
    if (details.line == 0)
        return SaleRefused(error.message(languageId), EntryField::RowAccount, 1);
    const int row = postedRows.at(size_t(details.line - 1));
    // The line is cleared so the engine's message leaves out its own line number, and the entry's
    // row is put in front of it instead.
    ledger::PostingError::Details unplaced = details;
    unplaced.line = 0;
    const QString message = l10n::Text{"Row %1: ", "Ligne %1 : "}.in(languageId).arg(row)
                          + ledger::PostingError(unplaced).message(languageId);
    EntryField field = EntryField::RowAccount;
    if (details.reason == ledger::PostingError::Reason::AmountTooLarge)
        field = isDebit(row) ? EntryField::RowDebit : EntryField::RowCredit;
    return SaleRefused(message, field, row);
}

SaleRefused rowWithoutAccount(int row, int languageId)
{
    return SaleRefused(
        l10n::Text{"Row %1 carries an amount but no account.", "La ligne %1 porte un montant mais aucun compte."}
            .in(languageId)
            .arg(row),
        EntryField::RowAccount, row);
}

} // namespace tamdesk::subledger
