#pragma once
// LineEntry: what happens as a line of the document is typed into the work table: a new line's
// defaults, a line filled from its product, text lines, the line's total and taxes worked out again
// at each change, and the header totals kept as the sums of the lines. It reacts to the fields of
// the work table's dataset, so the grid, the product list and a loaded document all go through it.
#include "EntryControl.h"

#include "ClientRules.h"
#include "DocumentRecords.h"
#include "LineRules.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
class Dataset;
} // namespace tamdesk::db

namespace tamdesk::inv {

// What the document's client decides for its lines and for the credit warning.
struct DocumentClient {
    LineClient line;
    int creditLimit = 0;
    db::Money currentBalance;
};

// The document client of the row a client table stands on.
DocumentClient documentClientOf(const db::Dataset& clients);

// A typed line code and item code that name no product: the line keeps what it held.
class ProductMissing : public std::runtime_error {
public:
    ProductMissing();
};

// A quantity or a price that would make the line's total larger than an amount holds: the line
// keeps what it held.
class LineTotalTooLarge : public std::runtime_error {
public:
    LineTotalTooLarge();
};

// A quantity or a price whose line total fits but that would make the line's taxes or the document's
// totals larger than an amount holds: the line and the totals keep what they held.
class DocumentTotalTooLarge : public std::runtime_error {
public:
    DocumentTotalTooLarge();
};

// Whether a line stands for a product: it has an item code and its line code is not a text line's.
bool namesProduct(std::string_view lineCode, std::string_view itemCode);

// A line given to the grid and left as it came: no code, no description, no quantity, no price.
// It is no part of the document.
bool isBlankLine(const DocumentLine& line);

class LineEntry {
public:
    // `lines` is the work table; products are read from `company`.
    LineEntry(db::Dataset& lines, db::Database& company, const EntryControl& control);
    LineEntry(const LineEntry&) = delete;
    LineEntry& operator=(const LineEntry&) = delete;

    // A new document: no lines, totals 0.
    void startDocument(const std::string& documentType, const std::string& invoice);
    void setClient(const DocumentClient& client) { client_ = client; }
    // The ship-to postal code decides the taxes: every line is worked out again when it changes.
    void setShipToPostalCode(const std::string& postalCode);

    const DocumentTotals& totals() const { return totals_; }
    // Whether a line other than a blank one was typed.
    bool hasLines() const;
    // The lines in entry order, blank ones left out.
    std::vector<DocumentLine> lines() const;

    // A new line for that product, filled from it; false (nothing added) when there is no such
    // product.
    bool addProductLine(const std::string& lineCode, const std::string& itemCode);
    // The current line filled from that product (the product lookup of the grid); false when there
    // is no such product.
    bool fillCurrentLine(const std::string& lineCode, const std::string& itemCode);
    // A line of a stored document: its inputs kept, its amounts worked out again. False (nothing
    // added) when it names a product that is no longer on file.
    bool appendLoadedLine(const DocumentLine& line);
    // A new empty line at the end, unless the last line is still empty.
    void appendEmptyLine();

    // Told after a change of a quantity ordered once the client's balance with the document passes
    // the client's credit limit.
    std::function<void()> creditLimitPassed;
    // Told whenever the header totals change.
    std::function<void()> totalsChanged;

private:
    void declareFields();
    void installReactions();
    DocumentLine currentLine() const;
    // Writes the line's values into the current record, reactions held off.
    void storeLine(const DocumentLine& line);
    void recalculate();
    void fill(const Product& product);
    void checkCredit();
    void changed();

    db::Dataset& table_;
    db::Database& company_;
    const EntryControl& control_;
    DocumentClient client_;
    std::string documentType_;
    std::string invoice_;
    std::string postalCode_;
    DocumentTotals totals_;
    bool reacting_ = true;
};

} // namespace tamdesk::inv
