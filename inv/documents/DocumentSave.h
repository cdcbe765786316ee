#pragma once
// Saving a document typed in the entry form, without a window: the document's number from the
// control record, its header and lines, and for an invoice the sale in the books (journal 1), the
// client's receivable row and figures and the salesrep's, all in one transaction through the
// posting engine. Everything is checked before anything is written, but for the number and the
// client's sale of that number, which the tables' keys refuse as the rows are written: a refusal
// leaves the company as it was, the counter included, and the loaded order or quote in place.
#include "DocumentRecords.h"

#include "core/Money.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::inv {

// The order or quote loaded into the document, as it is stored. The save deletes it.
struct LoadedDocument {
    DocumentType type = DocumentType::Order;
    std::string number;
};

struct DocumentToSave {
    DocumentType type = DocumentType::Invoice;
    // As typed; the save sets its type and number. An invoice's payment amounts are the payment
    // dialog's (all 0: the whole total on the kinds charged to the client's account).
    DocumentHeader header;
    std::vector<DocumentLine> lines; // in entry order; their type, number and line are the save's
    std::optional<LoadedDocument> source;
    // False when an order or quote keeps the loaded document's number; an invoice always takes
    // the next invoice number.
    bool newNumber = true;
};

struct SavedDocument {
    std::string number;
    db::Money onAccount; // the part of an invoice charged to the client's account
};

// A save refused before anything was written; the message is in the user's language.
class DocumentSaveRefused : public std::runtime_error {
public:
    explicit DocumentSaveRefused(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Saves the document, waiting for other workstations' locks as `wait` says (abandoning raises the
// silent abort and writes nothing). `languageId` is the refusals' language. DocumentSaveRefused.
SavedDocument saveDocument(db::Database& company, const DocumentToSave& document, int languageId,
                           kitcore::LockWait& wait);

} // namespace tamdesk::inv
