/*
 * Works out the client-dependent values of a document line, its due date, and whether a document
 * passes the client's credit limit.
 */
#include "ClientRules.h"

#include <QDate>

#include <algorithm>

namespace tamdesk::inv {

double priceByList(int priceList, const std::optional<Product>& product, double currentPrice)
{
    if (!product)
        return 0;
    if (priceList > PriceLists)
        return currentPrice;
    return product->prices[static_cast<size_t>(std::max(priceList, 1) - 1)];
}

void applyNewLineDefaults(DocumentLine& line, const LineClient& client, int generalSalesAccnt)
{
    line.tax1Code = client.taxFed;
    line.tax2Code = client.taxPro;
    line.discount = 0;
    line.salesAccnt = generalSalesAccnt;
}

void applyProduct(DocumentLine& line, const Product& product, const LineClient& client)
{
    line.price = priceByList(client.priceList, product, line.price);
    line.discount = client.discount;
    line.qtyOrder = 1;
    line.qtyShip = line.qtyOrder;
    line.salesAccnt = product.salesAccnt;
    // A tax applies only when both the client and the product are taxable.
    line.tax1Code = client.taxFed && product.tax1;
    line.tax2Code = client.taxPro && product.tax2;
    line.desc = product.desc;
}

db::Date documentDueDate(db::Date date, std::optional<int> termsDays)
{
    // No terms keeps the date; 14 March plus 30 days gives 13 April.
    return db::Date::fromQDate(date.toQDate().addDays(termsDays.value_or(0)));
}

bool creditLimitPassed(int creditLimit, db::Money currentBalance, db::Money documentGrandTotal)
{
    if (creditLimit == 0)
        return false;
    return currentBalance + documentGrandTotal > db::Money::fromRaw(db::Money::scale).times(std::int64_t{creditLimit});
}

} // namespace tamdesk::inv
