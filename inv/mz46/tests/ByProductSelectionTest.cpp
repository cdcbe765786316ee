// The arithmetic of a row of the list by product: the discount on the quantity shipped, worked out
// from the decimal forms and kept to four decimals, and what orders and quotes print as shipped.
#include "ByProductSelection.h"

#include <gtest/gtest.h>

#include <limits>

namespace tamdesk::inv {
namespace {

TEST(ShippedDiscount, FromTheDecimalFormsKeptToFourDecimals)
{
    struct Case {
        double discount;
        double shipped;
        double price;
        const char* amount;
    };
    const Case cases[] = {
        {10, 2, 10, "2.0000"},
        {0, 2, 10, "0.0000"},
        {10, 0, 10, "0.0000"},       // nothing shipped, no discount, whatever was ordered
        {12.5, 1, 3.333, "0.4166"},  // 0.416625: four decimals, halves away from zero
        {1.5, 3, 1.115, "0.0502"},   // 0.050175
        {33.3, 0.3, 0.1, "0.0100"},  // 0.00999: binary forms would give 0.0099899...
        {10, -2, 5, "-1.0000"},      // a return
        {100, 1e9, 1e9, "0.0000"},   // too large for money
    };
    for (const Case& c : cases)
        EXPECT_EQ(shippedDiscount(c.discount, c.shipped, c.price), db::Money::fromText(c.amount))
            << c.discount << " % of " << c.shipped << " x " << c.price;
}

TEST(ShippedAmounts, OrdersAndQuotesPrintNothingShipped)
{
    const db::Money total = db::Money::fromText("18.00");
    for (const char* type : {"2", "3"}) {
        const ShippedAmounts amounts = shippedAmounts(type, 2, total);
        EXPECT_EQ(amounts.shipped, 0);
        EXPECT_EQ(amounts.total, db::Money());
    }
    const ShippedAmounts invoice = shippedAmounts("1", 2, total);
    EXPECT_EQ(invoice.shipped, 2);
    EXPECT_EQ(invoice.total, total);
}

} // namespace
} // namespace tamdesk::inv
