#pragma once
// Orders and quotes as the company's document tables hold them, read by their kind and number, and
// the header a new document takes from one loaded into it.
#include "DocumentRecords.h"

#include "core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

struct StoredDocument {
    DocumentHeader header;
    std::vector<DocumentLine> lines; // in line order
};

// The number as the tables key it: a whole number in decimal, blanks around it ignored; nothing for
// a text that is not one.
std::optional<std::string> documentNumber(std::string_view typed);

// The document of that kind ("2" order, "3" quote) and number, or none.
std::optional<StoredDocument> readStoredDocument(db::Database& company, const std::string& type,
                                                 std::string_view number);

// The invoice that order `number` was billed as, by the order number an invoice keeps (the highest,
// should several name it); none when no invoice of the month was made from it.
std::optional<std::string> invoiceOfOrder(db::Database& company, std::string_view number);

// The header of a new document of kind `type` made from `source`: every field but the kind, its
// order number the source's, totals 0; an invoice is dated `today`, its due date by the terms'
// `termsDays` (none: due on its date).
DocumentHeader headerFromSource(const DocumentHeader& source, const std::string& type, db::Date today,
                                std::optional<int> termsDays);

} // namespace tamdesk::inv
