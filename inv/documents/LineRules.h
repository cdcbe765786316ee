#pragma once
// The arithmetic of a document's lines: the line total, its two taxes by the ship-to postal code,
// and the header totals kept as the sums of the lines.
#include "DocumentRecords.h"

#include "core/Money.h"

#include <string_view>
#include <vector>

namespace tamdesk::inv {

// Rates in percent, as the control record holds them.
struct TaxRates {
    double federal = 0;
    double provincial1 = 0;
    double provincial2 = 0;
    friend bool operator==(const TaxRates&, const TaxRates&) = default;
};

// x rounded to cents, halves away from zero, from its shortest decimal form: 1.005 is 1.01.
db::Money RoundToCents(double x);

// A line's discount lies between 0 and 100 % (a number at all): more would make the line negative.
inline constexpr double LowestDiscount = 0;
inline constexpr double HighestDiscount = 100;
bool discountAllowed(double discountPercent);

// The quantity shipped (not ordered) × price × (1 − discount %), rounded once to cents.
db::Money lineTotal(double qtyShip, double price, double discountPercent);

struct LineTaxes {
    db::Money tax1;
    db::Money tax2;
};

// By the first letter of the ship-to postal code: after A, B or E tax 1 is at the second provincial
// rate, else the federal one; after C, G, H or J tax 2 is on the total plus tax 1, else on the total
// alone. Either case; no letter for an empty code. Each tax is rounded to cents on its own.
LineTaxes lineTaxes(db::Money total, bool tax1Code, bool tax2Code, std::string_view shipToPostalCode,
                    const TaxRates& rates);

// The line's total and taxes from its quantity shipped, price, discount and tax flags.
void recalculateLine(DocumentLine& line, std::string_view shipToPostalCode, const TaxRates& rates);

// The header's four totals, kept as the sums of the lines as lines change or go.
struct DocumentTotals {
    db::Money total;
    db::Money tax1;
    db::Money tax2;
    db::Money gTotal;

    // A line's amounts went from `before` to `after`.
    void replaceLine(const DocumentLine& before, const DocumentLine& after);
    void addLine(const DocumentLine& line);
    void removeLine(const DocumentLine& line);
};

// Every line worked out again from its quantity shipped, price, discount and tax flags (after the
// ship-to postal code changed, or for lines loaded from a stored document), and the header totals
// as their sums.
DocumentTotals recalculateDocument(std::vector<DocumentLine>& lines, std::string_view shipToPostalCode,
                                   const TaxRates& rates);

} // namespace tamdesk::inv
