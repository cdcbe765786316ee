/*
 * Tests for the arithmetic of one document line and of the whole document. recalculateLine bills
 * quantity shipped times price less the discount, rounds to cents, and works out the two taxes
 * from the first character of the ship-to postal code and the three rates. DocumentTotals keeps
 * the header's sums as lines are added, replaced or removed, and refuses a change it cannot hold
 * without touching any total. recalculateDocument redoes every line from its inputs and returns
 * fresh totals. Discount bounds, cent rounding and line-code padding are checked on their own.
 */
#include "LineRules.h"

#include "TestAmounts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tamdesk;
using namespace tamdesk::inv;
using tamdesk::inv::test::m;

namespace {

// One parameterised case: the inputs of a line, the postal code and rates, and the expected total
// and taxes as text parsed by m. Both tax flags are switched on by the test itself.
struct LineCase {
    const char* name;
    double qtyShip;
    double price;
    double discount;
    const char* shipToPostalCode;
    TaxRates rates;
    const char* total;
    const char* tax1;
    const char* tax2;
};

// Gives gtest the case's name to print in failure messages in place of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineArithmetic : public testing::TestWithParam<LineCase> {};

TEST_P(LineArithmetic, TotalAndTaxesRoundedPerLine)
{
    const LineCase& c = GetParam();
    DocumentLine line;
    line.qtyShip = c.qtyShip;
    line.price = c.price;
    line.discount = c.discount;
    line.tax1Code = true;
    line.tax2Code = true;
    recalculateLine(line, c.shipToPostalCode, c.rates);
    EXPECT_EQ(line.total, m(c.total));
    EXPECT_EQ(line.tax1, m(c.tax1));
    EXPECT_EQ(line.tax2, m(c.tax2));
}

// Federal 7 %, provincial 8 %, second provincial 5 %.
constexpr TaxRates Rates{7, 8, 5};

// Worked through for the first rows: 3 × 19.99 = 59.97, less 10 % is 53.973, which rounds to
// 53.97. Tax 1 at 7 % is 3.7779, giving 3.78. With "H", tax 2 is 8 % of 53.97 + 3.78 = 57.75,
// giving 4.62; with "K" it is 8 % of 53.97 alone, giving 4.32. "B" and lower-case "e" take the
// third rate (5 %) as tax 1: 2.6985 gives 2.70. A leading blank or a digit counts as no letter.
INSTANTIATE_TEST_SUITE_P(Letters, LineArithmetic, testing::Values(
    LineCase{"H compounds tax 2 on tax 1", 3, 19.99, 10, "H2X 1Y4", Rates, "53.97", "3.78", "4.62"},
    LineCase{"K taxes the total alone", 3, 19.99, 10, "K1A 0B1", Rates, "53.97", "3.78", "4.32"},
    LineCase{"B takes the second provincial rate as tax 1", 3, 19.99, 10, "B3H", Rates, "53.97", "2.70", "4.32"},
    LineCase{"empty code: federal rate, no compounding", 3, 19.99, 10, "", Rates, "53.97", "3.78", "4.32"},
    LineCase{"negative price rounds away from zero", 1, -10.125, 0, "", Rates, "-10.13", "-0.71", "-0.81"},
    LineCase{"H at 5 % and 7.5 %", 1, 100, 0, "H", TaxRates{5, 7.5, 0}, "100.00", "5.00", "7.88"},
    LineCase{"lower case h at 7 % and 6.5 %", 1, 100, 0, "h2x", TaxRates{7, 6.5, 0}, "100.00", "7.00", "6.96"},
    LineCase{"a leading blank is no letter", 1, 100, 0, " H2X", TaxRates{7, 6.5, 0}, "100.00", "7.00", "6.50"},
    LineCase{"a zip code is no letter", 1, 100, 0, "90210", TaxRates{7, 6.5, 0}, "100.00", "7.00", "6.50"},
    LineCase{"lower case e takes the second rate", 1, 100, 0, "e1a", Rates, "100.00", "5.00", "8.00"},
    LineCase{"7 x 0.145 exactly", 7, 0.145, 0, "", TaxRates{0, 0, 0}, "1.02", "0.00", "0.00"},
    LineCase{"a price of 1.005", 1, 1.005, 0, "", TaxRates{0, 0, 0}, "1.01", "0.00", "0.00"}));

// With tax 1 off, tax 2 under "H" has nothing to compound on: 8 % of 20.00 = 1.60. Running
// recalculateLine again on the same line replaces its earlier taxes rather than adding to them.
TEST(LineArithmetic, TaxFlagsOffGiveNoTax)
{
    DocumentLine line;
    line.qtyShip = 2;
    line.price = 10;
    line.tax1Code = false;
    line.tax2Code = true;
    recalculateLine(line, "H", Rates);
    EXPECT_EQ(line.tax1, m("0"));
    EXPECT_EQ(line.tax2, m("1.60")) << "no tax 1 to compound";
    line.tax2Code = false;
    recalculateLine(line, "H", Rates);
    EXPECT_EQ(line.tax2, m("0"));
}

// qtyOrder plays no part; only the 3 shipped are billed, so 3 × 2 = 6.00.
TEST(LineArithmetic, TheQuantityShippedIsBilled)
{
    DocumentLine line;
    line.qtyOrder = 5;
    line.qtyShip = 3;
    line.price = 2;
    recalculateLine(line, "", Rates);
    EXPECT_EQ(line.total, m("6.00"));
}

// Both bounds are allowed (0 and 100). Anything outside them, NaN and infinity are refused.
TEST(LineArithmetic, ADiscountLiesBetweenNothingAndTheWhole)
{
    constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    const struct {
        double percent;
        bool allowed;
    } cases[] = {{0, true},       {12.5, true},     {100, true},        {-0.01, false},
                 {100.01, false}, {150, false},     {NotANumber, false}, {Infinite, false}};
    for (const auto& c : cases)
        EXPECT_EQ(discountAllowed(c.percent), c.allowed) << c.percent;
}

// Halves round away from zero, so 2.125 gives 2.13 and -2.125 gives -2.13. As a double, 1.005 lies
// a little below 1.005, yet it must still give 1.01.
TEST(RoundToCents, HalvesAwayFromZeroFromTheShortestForm)
{
    EXPECT_EQ(RoundToCents(2.125), m("2.13"));
    EXPECT_EQ(RoundToCents(-2.125), m("-2.13"));
    EXPECT_EQ(RoundToCents(0), m("0"));
    EXPECT_EQ(RoundToCents(1.005), m("1.01"));
    EXPECT_EQ(RoundToCents(53.973), m("53.97"));
}

// A line recalculated under postal code "H" with both taxes on, as the totals tests below need.
DocumentLine typed(double qtyShip, double price)
{
    DocumentLine line;
    line.qtyShip = qtyShip;
    line.price = price;
    line.tax1Code = true;
    line.tax2Code = true;
    recalculateLine(line, "H", Rates);
    return line;
}

// Adding a line is replaceLine from an empty line. Replacing subtracts the old line's stored
// amounts and adds the new one's: 3 × 19.99 becomes 5 × 19.99 = 99.95, plus 10.00 gives 109.95.
// Removing both lines must leave all four totals at exactly zero.
TEST(DocumentTotals, FollowEachChangeAndDeletion)
{
    DocumentTotals totals;
    const DocumentLine empty;
    const DocumentLine first = typed(3, 19.99);
    totals.replaceLine(empty, first);
    const DocumentLine second = typed(1, 10);
    totals.replaceLine(empty, second);
    EXPECT_EQ(totals.total, m("69.97"));
    EXPECT_EQ(totals.tax1, first.tax1 + second.tax1);
    EXPECT_EQ(totals.tax2, first.tax2 + second.tax2);
    EXPECT_EQ(totals.gTotal, totals.total + totals.tax1 + totals.tax2);

    const DocumentLine firstAgain = typed(5, 19.99);
    totals.replaceLine(first, firstAgain);
    EXPECT_EQ(totals.total, m("109.95"));
    EXPECT_EQ(totals.tax1, firstAgain.tax1 + second.tax1) << "the header's tax is the sum of the lines'";

    totals.removeLine(second);
    totals.removeLine(firstAgain);
    for (const db::Money amount : {totals.total, totals.tax1, totals.tax2, totals.gTotal}) {
        EXPECT_EQ(amount, m("0.00"));
    }
}

// The line's total is -10.13, tax 1 is -0.71, and tax 2 is 8 % of -10.84, giving -0.87. Removing
// it subtracts those same stored amounts, so no rounding residue is left in tax 2 or the grand
// total.
TEST(DocumentTotals, OnlyLineDeletedBringsEveryTotalBackToZero)
{
    DocumentTotals totals;
    const DocumentLine line = typed(1, -10.125);
    totals.replaceLine(DocumentLine{}, line);
    totals.removeLine(line);
    EXPECT_EQ(totals.gTotal, m("0.00"));
    EXPECT_EQ(totals.tax2, m("0.00"));
}

// Totals that an amount cannot hold are refused whole: every total keeps what it held, so that the
// next change of a line is counted from the totals as they were.
TEST(DocumentTotals, ALineTheTotalsCannotHoldLeavesThemAsTheyWere)
{
    // 900 trillion plus 63 and 72 trillion makes 1035 trillion, beyond what the grand total can
    // hold. Both replaceLine and addLine must throw. The replacement that follows is then counted
    // from the untouched totals, giving 20.00.
    DocumentTotals totals;
    const DocumentLine first = typed(1, 10);
    totals.replaceLine(DocumentLine{}, first);
    const DocumentTotals before = totals;
    DocumentLine huge;
    huge.total = m("900000000000000.00"); // fits an amount; with its taxes the grand total does not
    huge.tax1 = m("63000000000000.00");
    huge.tax2 = m("72000000000000.00");
    EXPECT_ANY_THROW(totals.replaceLine(first, huge));
    EXPECT_ANY_THROW(totals.addLine(huge));
    for (const auto& [now, then] : {std::pair{totals.total, before.total}, {totals.tax1, before.tax1},
                                    {totals.tax2, before.tax2}, {totals.gTotal, before.gTotal}})
        EXPECT_EQ(now, then);
    const DocumentLine second = typed(2, 10);
    totals.replaceLine(first, second);
    EXPECT_EQ(totals.total, m("20.00"));
    EXPECT_EQ(totals.gTotal, second.total + second.tax1 + second.tax2);
}

TEST(RecalculateDocument, AnotherPostalCodeRecomputesEveryLine)
{
    std::vector<DocumentLine> lines = {typed(3, 19.99), typed(1, 10)};
    lines[1].tax1Code = false;
    // Under "K1A", tax 2 is 8 % of 59.97 alone: 4.7976 rounds to 4.80. The second call must
    // recompute it under "H2X".
    recalculateDocument(lines, "K1A", Rates);
    EXPECT_EQ(lines[0].tax2, m("4.80"));
    const DocumentTotals totals = recalculateDocument(lines, "H2X", Rates);
    // 59.97: tax 1 4.20, tax 2 8 % of 64.17 = 5.13; 10.00 without tax 1: tax 2 0.80.
    EXPECT_EQ(lines[0].tax2, m("5.13"));
    EXPECT_EQ(lines[1].tax1, m("0.00"));
    EXPECT_EQ(lines[1].tax2, m("0.80"));
    EXPECT_EQ(totals.total, m("69.97"));
    EXPECT_EQ(totals.tax1, m("4.20"));
    EXPECT_EQ(totals.tax2, m("5.93"));
    EXPECT_EQ(totals.gTotal, m("80.10"));
}

// The stored 99.99 and 1.23 are overwritten from quantity, price and flags: 2 × 5 = 10.00, and tax
// 1 is 0.70. Tax 2 adds nothing here, so the grand total is 10.70. An empty document gives zero
// totals.
TEST(RecalculateDocument, StoredAmountsGiveWayToTheLinesInputs)
{
    DocumentLine loaded;
    loaded.qtyShip = 2;
    loaded.price = 5;
    loaded.tax1Code = true;
    loaded.total = m("99.99");
    loaded.tax1 = m("1.23");
    std::vector<DocumentLine> lines = {loaded};
    const DocumentTotals totals = recalculateDocument(lines, "", Rates);
    EXPECT_EQ(lines[0].total, m("10.00"));
    EXPECT_EQ(lines[0].tax1, m("0.70"));
    EXPECT_EQ(totals.gTotal, m("10.70"));
    std::vector<DocumentLine> none;
    EXPECT_EQ(recalculateDocument(none, "", Rates).gTotal, m("0"));
}

// Codes are padded with trailing blanks to three characters and cut after three, keeping any
// leading blank. A text line is "N" in either case, optionally followed by blanks; a leading blank
// or a second letter is not one.
TEST(LineCodes, PaddedToThreeCharactersAndTextLines)
{
    EXPECT_EQ(paddedLineCode("AB"), "AB ");
    EXPECT_EQ(paddedLineCode(""), "   ");
    EXPECT_EQ(paddedLineCode(" X"), " X ");
    EXPECT_EQ(paddedLineCode("ABCD"), "ABC");
    EXPECT_TRUE(isTextLineCode("N"));
    EXPECT_TRUE(isTextLineCode("n  "));
    EXPECT_FALSE(isTextLineCode(" N"));
    EXPECT_FALSE(isTextLineCode("NA"));
    EXPECT_FALSE(isTextLineCode(""));
}

} // namespace
