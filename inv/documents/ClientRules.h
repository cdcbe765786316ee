#pragma once
// What a document's client decides for its lines and header: the price list, the discount, which
// taxes apply, the due date from the terms and the credit warning.
#include "DocumentRecords.h"

#include "core/DateTime.h"
#include "core/Money.h"

#include <array>
#include <optional>

namespace tamdesk::inv {

inline constexpr int PriceLists = 5;

// The product's fields a line takes.
struct Product {
    std::array<double, PriceLists> prices{};
    std::string desc;
    bool tax1 = false;
    bool tax2 = false;
    int salesAccnt = 0;
};

// The client's fields a line takes.
struct LineClient {
    int priceList = 0;
    double discount = 0;
    bool taxFed = false;
    bool taxPro = false;
};

// The price by the client's list: below 2 the first, 2 to 5 that one, above 5 the price the line
// already holds. No product (not found) gives 0.
double priceByList(int priceList, const std::optional<Product>& product, double currentPrice);

// A new line: the client's tax flags, no discount, the general sales account.
void applyNewLineDefaults(DocumentLine& line, const LineClient& client, int generalSalesAccnt);

// A line filled from a product: its price by list, the client's discount, one ordered and shipped,
// the product's account and description, and each tax only where both product and client have it.
void applyProduct(DocumentLine& line, const Product& product, const LineClient& client);

// The date plus the terms' days, calendar days only; the date itself when the terms give no days
// (none chosen, or not on file): due at once, as with terms of 0 days, so no document is left
// without a due date.
db::Date documentDueDate(db::Date date, std::optional<int> termsDays);

// Whether the balance with this document passes the client's limit (whole units); a limit of 0 is
// no limit.
bool creditLimitPassed(int creditLimit, db::Money currentBalance, db::Money documentGrandTotal);

} // namespace tamdesk::inv
