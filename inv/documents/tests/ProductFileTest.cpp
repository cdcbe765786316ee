/*
 * Tests for findProduct on the ivprod table of the ledger fixture's company. Two rows are
 * inserted: "AB "/"X1" with prices and flags, and a blank line code with item "BLANK". The line
 * code given is padded to three characters before the lookup, while every other difference (case,
 * a leading blank, trailing blanks on the item code) finds nothing.
 */
#include "ProductFile.h"

#include "LedgerFixture.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::inv;

namespace {

class ProductFile : public gl::test::LedgerFixture {
protected:
    // When the base fixture has skipped the test, no rows are inserted.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        insertRow(company(), "ivprod",
                  {{"Ivprod_line_code", "AB "},
                   {"Ivprod_item_code", "X1"},
                   {"Ivprod_desc_1", "Widget"},
                   {"Ivprod_tax1", true},
                   {"Ivprod_tax2", false},
                   {"Ivprod_sales_accnt", std::int64_t{4000}},
                   {"Ivprod_price1", 1.005},
                   {"Ivprod_price3", 30.5}});
        // A row keyed by three blanks, with every other column left at its default.
        insertRow(company(), "ivprod", {{"Ivprod_line_code", "   "}, {"Ivprod_item_code", "BLANK"}});
    }

    // Each lookup opens the company's database under its own owner for that call.
    std::optional<Product> find(std::string_view lineCode, std::string_view itemCode)
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        return findProduct(books, lineCode, itemCode);
    }
};

// prices is zero-based: index 0 is Ivprod_price1, 2 is Ivprod_price3, and the unset price 5 reads
// as 0.
TEST_F(ProductFile, FoundByThePaddedLineCode)
{
    for (const char* typed : {"AB", "AB "}) {
        const std::optional<Product> product = find(typed, "X1");
        ASSERT_TRUE(product) << '"' << typed << '"';
        EXPECT_EQ(product->desc, "Widget");
        EXPECT_TRUE(product->tax1);
        EXPECT_FALSE(product->tax2);
        EXPECT_EQ(product->salesAccnt, 4000);
        EXPECT_EQ(product->prices[0], 1.005);
        EXPECT_EQ(product->prices[2], 30.5);
        EXPECT_EQ(product->prices[4], 0);
    }
    EXPECT_TRUE(find("", "BLANK")) << "an empty line code is three blanks";
}

// A leading blank, lower case, a trailing blank on the item code, or a quote with comment
// characters all find nothing.
TEST_F(ProductFile, OtherKeysFindNothing)
{
    EXPECT_FALSE(find("AB", "X2"));
    EXPECT_FALSE(find(" AB", "X1"));
    EXPECT_FALSE(find("ab", "X1"));
    EXPECT_FALSE(find("AB", "x1 "));
    EXPECT_FALSE(find("AB';--", "X1"));
}

} // namespace
