#pragma once
// The posting engine's refusal, placed on the entry's row rather than on the posting's line, in
// the user's language.
#include "SaleEntry.h"

#include <QString>

#include <functional>
#include <vector>

namespace tamdesk::ledger {
class PostingError;
}

namespace tamdesk::subledger {

// `postedRows` holds the entry's row (from 1) of each posted line, in the lines' order; `isDebit`
// says whether a row's amount is its debit. A posting that balances only before its amounts are
// rounded to cents is refused with `outOfBalance`.
SaleRefused placedRefusal(const ledger::PostingError& error, const std::vector<int>& postedRows,
                          const QString& outOfBalance, const std::function<bool(int row)>& isDebit, int languageId);

// "Row %1 carries an amount but no account.", for the row `row` (from 1).
SaleRefused rowWithoutAccount(int row, int languageId);

} // namespace tamdesk::subledger
