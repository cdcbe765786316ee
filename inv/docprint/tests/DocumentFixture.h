#pragma once
// What the document printing tests share: company 1 with the clients ABC (English) and QC (French
// reader), the salesrep REP1, the product AB/X1 with both descriptions, documents written straight
// into the document tables, the company's installed layouts with labels added, and prints written to
// PDF files for pdftotext and pdfinfo to read.
#include "DocumentPrint.h"

#include "LedgerFixture.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tamdesk::docprint::test {

using gl::test::money;

struct Line {
    const char* lineCode;
    const char* itemCode;
    const char* desc;
    double qtyOrder;
    double qtyShip;
    double price;
    const char* total;
};

// Two widgets at 50.00 (100.00 before 7.00 and 8.56 of taxes) and a text line.
inline const std::vector<Line> twoWidgetsAndANote = {
    {"AB ", "X1", "Widget", 2, 2, 50, "100.00"},
    {"N  ", "", "Delivered to the back door", 0, 0, 0, "0.00"},
};

class DocumentFixture : public gl::test::LedgerFixture {
protected:
    void SetUp() override;

    // Writes a document's header and lines.
    void insertDocument(int type, const char* number, const char* client, const std::vector<Line>& lines,
                        const char* grandTotal = "115.56", std::int64_t terms = 4);
    // Adds labels to the installed layout of a document type.
    void addLabels(int type, const std::vector<std::tuple<const char*, char, double, double>>& labels);
    // Sets the page row of a document type.
    void setPage(int type, double length, double width);

    // The document printed into a PDF file, kept for a person to look at when TAMDESK_LOOK_DIR names a
    // folder.
    QString printToPdf(const DocumentKey& document, int copies = 1, const char* name = "document");

    PrintPlace place() { return {books, root, 1}; }

    db::Owner owner;
    db::Database books{owner};
    db::Database root{owner};
};

// The text of each page, blanks between words made one.
QStringList pageTexts(const QString& pdf);

} // namespace tamdesk::docprint::test
