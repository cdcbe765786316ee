#pragma once
// What a printed document shows of each line and of its totals.
#include <QString>

#include <optional>

namespace tamdesk::docprint {

struct ProductDescriptions {
    QString first;  // the description in the company's language
    QString second; // the description in the other language
};

struct LineToDescribe {
    QString clientLanguage; // "2": the client reads the second language
    QString lineCode;
    QString itemCode;
    QString description;    // as the line stores it
    std::optional<ProductDescriptions> product;
};

// The description a line prints: a client of the second language gets the product's second-language
// description when the line still holds the product's own description and that second one is not
// empty; text lines, lines without a product key and every other line print their own description.
QString printedDescription(const LineToDescribe& line);

// Whether a line prints its quantities, price, discount and total: a line with nothing ordered is
// a text line and prints its description only, whatever it says was shipped.
bool showsLineFigures(double quantityOrdered);

// The layout codes of a line's figures, hidden with them.
bool isLineFigureCode(int code);
// The layout codes of the document's totals, printed on the page of its last line only.
bool isDocumentTotalCode(int code);

} // namespace tamdesk::docprint
