/*
 * Looks up one product by line and item code with a parameterised query, and copies its
 * description, tax flags, sales account and prices into a Product.
 */
#include "ProductFile.h"

#include "db/Dataset.h"

#include <string>

namespace tamdesk::inv {

std::optional<Product> findProduct(db::Database& company, std::string_view lineCode, std::string_view itemCode)
{
    db::Dataset products(company);
    products.setSql("SELECT Ivprod_desc_1, Ivprod_tax1, Ivprod_tax2, Ivprod_sales_accnt, Ivprod_price1, "
                    "Ivprod_price2, Ivprod_price3, Ivprod_price4, Ivprod_price5 FROM ivprod "
                    "WHERE Ivprod_line_code = :line AND Ivprod_item_code = :item");
    // Only the line code is padded; the item code is bound as given.
    products.setParam("line", db::Value(paddedLineCode(lineCode)));
    products.setParam("item", db::Value(std::string(itemCode)));
    products.open();
    if (products.isEmpty())
        return std::nullopt;
    Product product;
    product.desc = products.field("Ivprod_desc_1").value().toText();
    product.tax1 = products.field("Ivprod_tax1").value().toBool();
    product.tax2 = products.field("Ivprod_tax2").value().toBool();
    // The stored account is narrowed to int.
    product.salesAccnt = static_cast<int>(products.field("Ivprod_sales_accnt").value().toInt());
    // Ivprod_price1 onward fill prices[0] onward, as many as the array holds.
    for (size_t i = 0; i < product.prices.size(); ++i)
        product.prices[i] = products.field("Ivprod_price" + std::to_string(i + 1)).value().toDouble();
    return product;
}

} // namespace tamdesk::inv
