#pragma once
// What the list of documents by product prints: every line of one type of document of the current
// tables whose client, line code, item code and document number fall in the ranges typed, grouped
// by product; and the arithmetic of its rows.
#include "core/Money.h"

#include <QString>

#include <string>

namespace tamdesk::inv {

struct ByProductSelection {
    std::string type = "1"; // "1" invoices, "2" orders, "3" quotes
    // The ranges as typed: an empty bound is open, blanks count.
    QString fromClient;
    QString toClient;
    QString fromLineCode;
    QString toLineCode;
    QString fromItemCode;
    QString toItemCode;
    QString fromNumber;
    QString toNumber;
};

// The discount a line gives on what it shipped: discount % × 0.01 × (quantity shipped × price),
// worked out from the decimal forms of the three numbers and kept to four decimals, not to cents.
// An amount too large for money gives 0.
db::Money shippedDiscount(double discountPercent, double qtyShip, double price);

// What a row prints as shipped and as its total: an invoice's own, 0 for an order or a quote.
struct ShippedAmounts {
    double shipped;
    db::Money total;
};
ShippedAmounts shippedAmounts(const std::string& type, double qtyShip, db::Money total);

} // namespace tamdesk::inv
