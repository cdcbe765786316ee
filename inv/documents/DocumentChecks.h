#pragma once
// What a document must hold before the books take it, whatever the form that hands it over: the
// save runs these before its locks and again under them.
#include "DocumentRecords.h"
#include "LineRules.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

// What finds a document's sales accounts in the chart: its check, or the posting an invoice makes,
// which reads every account it posts to before anything is written (and again under its locks when
// the books changed) and refuses one that is not there.
enum class SalesAccountsRead { ByTheCheck, ByThePosting };

// Refuses (DocumentSaveRefused, in `languageId`, naming the document of type `type` under the
// number its header carries, and the field or line at fault) a document without its date or due
// date or without any line; a line whose discount is not 0 to 100 %, whose total is not its
// quantity shipped, price and discount, whose taxes are not what its own tax codes and `rates` give
// at the ship-to postal code, or that is a text line carrying an amount; header totals that are not
// the sums of the lines; when `salesAccounts` says the check reads them, a sales account not in the
// chart (but a line of no amount without one, which posts nothing).
void checkDocument(db::Database& company, DocumentType type, const DocumentHeader& header,
                   const std::vector<DocumentLine>& lines, const TaxRates& rates, int languageId,
                   SalesAccountsRead salesAccounts);

// The posting found `account` missing from the chart: when it is the sales account of a line that
// posts, refuses as checkDocument does, naming the first such line; otherwise returns.
void refuseMissingSalesAccount(const std::vector<DocumentLine>& lines, std::int64_t account,
                               const QString& documentName, int languageId);

} // namespace tamdesk::inv
