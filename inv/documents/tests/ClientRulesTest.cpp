/*
 * Checks the client rules that fill a document's lines: the price a client's list takes, the tax
 * codes and values a product gives a line, the due date from terms in days, and when a sale goes
 * past a credit limit. Most tests are tables of inputs and expected results.
 */
#include "ClientRules.h"

#include "TestAmounts.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tamdesk;
using namespace tamdesk::inv;
using tamdesk::inv::test::m;

namespace {

// Five distinct prices make each list's choice visible; both taxes and account 4100 are set.
Product widget()
{
    Product product;
    product.prices = {10.5, 20.5, 30.5, 40.5, 50.5};
    product.desc = "Widget";
    product.tax1 = true;
    product.tax2 = true;
    product.salesAccnt = 4100;
    return product;
}

struct PriceCase {
    int priceList;
    bool found;
    double currentPrice;
    double expected;
};

class PriceByList : public testing::TestWithParam<PriceCase> {};

TEST_P(PriceByList, TakesTheClientsList)
{
    const PriceCase& c = GetParam();
    const std::optional<Product> product = c.found ? std::optional<Product>(widget()) : std::nullopt;
    EXPECT_EQ(priceByList(c.priceList, product, c.currentPrice), c.expected) << "list " << c.priceList;
}

// By these cases, lists 0 and below take the first price, lists 1 to 5 their own price, list 6
// keeps the current price and list 7 gives 0. No product gives 0 whatever the list.
INSTANTIATE_TEST_SUITE_P(Lists, PriceByList, testing::Values(
    PriceCase{0, true, 0, 10.5},
    PriceCase{-1, true, 0, 10.5},
    PriceCase{1, true, 0, 10.5},
    PriceCase{2, true, 0, 20.5},
    PriceCase{3, true, 0, 30.5},
    PriceCase{5, true, 0, 50.5},
    PriceCase{6, true, 12.25, 12.25},
    PriceCase{7, true, 0, 0},
    PriceCase{3, false, 12.25, 0}));

TEST(ApplyProduct, TaxesOnlyWhereProductAndClientBothHaveThem)
{
    struct Case {
        bool productTax1, productTax2, clientTaxFed, clientTaxPro, tax1, tax2;
    };
    // Columns: the product's tax1 and tax2, the client's federal and provincial flags, then the
    // expected tax1Code and tax2Code.
    const Case cases[] = {
        {true, true, true, true, true, true},
        {true, true, false, true, false, true},
        {true, true, true, false, true, false},
        {false, true, true, true, false, true},
        {true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        Product product = widget();
        product.tax1 = c.productTax1;
        product.tax2 = c.productTax2;
        DocumentLine line;
        applyProduct(line, product, LineClient{3, 10, c.clientTaxFed, c.clientTaxPro});
        EXPECT_EQ(line.tax1Code, c.tax1);
        EXPECT_EQ(line.tax2Code, c.tax2);
    }
}

TEST(ApplyProduct, FillsPriceDiscountQuantitiesAccountAndDescription)
{
    DocumentLine line;
    // The new line takes the client's tax flags and the given account 4000, with no discount yet.
    applyNewLineDefaults(line, LineClient{3, 10, true, false}, 4000);
    EXPECT_TRUE(line.tax1Code);
    EXPECT_FALSE(line.tax2Code);
    EXPECT_EQ(line.salesAccnt, 4000);
    EXPECT_EQ(line.discount, 0);

    // LineClient{3, 10, ...} shows here as price list 3, hence 30.5, and as discount 10; the
    // product's account 4100 replaces 4000.
    applyProduct(line, widget(), LineClient{3, 10, true, false});
    EXPECT_EQ(line.price, 30.5);
    EXPECT_EQ(line.discount, 10);
    EXPECT_EQ(line.qtyOrder, 1);
    EXPECT_EQ(line.qtyShip, 1);
    EXPECT_EQ(line.salesAccnt, 4100);
    EXPECT_EQ(line.desc, "Widget");
}

TEST(DocumentDueDate, CalendarDaysEvenFromNineHundred)
{
    // Calendar days: 2024 is a leap year, so Feb 28 + 1 is Feb 29, and 910 days from 2024-01-01
    // reach 2026-06-29.
    EXPECT_EQ(documentDueDate(db::Date(2024, 1, 15), 30), db::Date(2024, 2, 14));
    EXPECT_EQ(documentDueDate(db::Date(2024, 2, 28), 1), db::Date(2024, 2, 29));
    EXPECT_EQ(documentDueDate(db::Date(2024, 1, 15), 0), db::Date(2024, 1, 15));
    EXPECT_EQ(documentDueDate(db::Date(2024, 1, 1), 910), db::Date(2026, 6, 29))
        << "terms of 910 days are days, not a day of next month";
}

// Terms that give no days (none chosen, or not on file) leave no document without a due date: it
// is due on its own date, as with terms of 0 days.
TEST(DocumentDueDate, TermsWithoutDaysMakeTheDocumentDueAtOnce)
{
    const struct {
        db::Date date;
        std::optional<int> termsDays;
        db::Date due;
    } cases[] = {
        {db::Date(2024, 1, 15), 30, db::Date(2024, 2, 14)},
        {db::Date(2024, 1, 15), 0, db::Date(2024, 1, 15)},
        {db::Date(2024, 1, 15), std::nullopt, db::Date(2024, 1, 15)},
        {db::Date(2024, 2, 29), std::nullopt, db::Date(2024, 2, 29)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documentDueDate(c.date, c.termsDays), c.due) << c.date.toIsoText();
}

TEST(CreditLimitPassed, OnlyPastANonZeroLimit)
{
    struct Case {
        int limit;
        const char* balance;
        const char* grandTotal;
        bool passed;
    };
    // Columns: limit, balance, grand total, passed. Passing means balance plus total above a
    // nonzero limit: 950 + 50.00 = 1000 does not pass, 950 + 50.01 does, and −50 + 150.01 = 100.01
    // passes 100. A limit of 0 never does.
    const Case cases[] = {
        {1000, "950", "50.00", false},
        {1000, "950", "50.01", true},
        {1000, "950", "0", false},
        {0, "950", "1000000", false},
        {0, "-5", "0", false},
        {100, "-50", "149.99", false},
        {100, "-50", "150.01", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(creditLimitPassed(c.limit, m(c.balance), m(c.grandTotal)), c.passed)
            << c.limit << " " << c.balance << " " << c.grandTotal;
    }
}

} // namespace
