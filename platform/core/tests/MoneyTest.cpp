/*
 * Checks Money, a signed 64-bit count of ten-thousandths (12.34 is raw 123,400), and the helpers
 * that multiply it. Conversion from text and from double reads the exact decimal. Products and
 * percentages are rounded once, from the exact value, to cents or four decimals under the chosen
 * rule. Any input or result beyond the 64-bit range raises ValueOutOfRange instead of wrapping.
 * Parameterised suites list halves and their neighbours, so that rounding any partial product
 * would move a case. Ordering, canonical text and passage through a QVariant are checked too.
 */
#include "core/Error.h"
#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "core/MoneyPercent.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>
#include <limits>

using namespace tamdesk::db;

namespace {

// The raw limits stand for the amounts 922337203685477.5807 and -922337203685477.5808, which the
// text and rounding cases reach exactly.
constexpr std::int64_t maxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minRaw = std::numeric_limits<std::int64_t>::min();

// Shorthand so that cases read as decimals. Bad text throws here just as Money::fromText does.
Money m(const char* text)
{
    return Money::fromText(text);
}

// Passes only when f throws EDBEngineError with ValueOutOfRange. A return without a throw is
// recorded as a failure.
template <typename F>
void expectOutOfRange(F&& f)
{
    try {
        f();
        ADD_FAILURE() << "no error raised";
    } catch (const EDBEngineError& e) {
        EXPECT_TRUE(e.is(ErrorCode::ValueOutOfRange)) << e.what();
    }
}

} // namespace

TEST(Money, TenTimesTenCentsIsExactlyOneDollar)
{
    Money fromText;
    Money fromDouble;
    for (int i = 0; i < 10; ++i) {
        fromText += m("0.10");
        fromDouble += Money::fromDouble(0.1);
    }
    EXPECT_EQ(fromText, m("1.00"));
    EXPECT_EQ(fromDouble, m("1.00"));
    EXPECT_EQ(fromText.raw(), 10'000);
}

// One rounding case: the amount, read exactly from text, the rule, and the expected cents as text.
struct RoundingCase {
    const char* amount;
    Rounding rule;
    const char* expected;
};

// gtest prints each parameter with this, so a failing case names its amount and rule.
void PrintTo(const RoundingCase& c, std::ostream* os)
{
    *os << c.amount << (c.rule == Rounding::HalfEven ? " half-even" : " half-away");
}

class MoneyRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(MoneyRounding, RoundsTheExactDecimalValueToCents)
{
    const auto& c = GetParam();
    EXPECT_EQ(m(c.amount).roundedToCents(c.rule), m(c.expected)) << c.amount;
}

INSTANTIATE_TEST_SUITE_P(HalvesAndNeighbours, MoneyRounding, testing::Values(
    RoundingCase{"0.125", Rounding::HalfEven, "0.12"},
    RoundingCase{"0.135", Rounding::HalfEven, "0.14"},
    RoundingCase{"0.385", Rounding::HalfEven, "0.38"},
    RoundingCase{"12.345", Rounding::HalfEven, "12.34"},
    RoundingCase{"-0.125", Rounding::HalfEven, "-0.12"},
    RoundingCase{"-0.135", Rounding::HalfEven, "-0.14"},
    RoundingCase{"0.1251", Rounding::HalfEven, "0.13"},
    RoundingCase{"0.1249", Rounding::HalfEven, "0.12"},
    RoundingCase{"3.345", Rounding::HalfAwayFromZero, "3.35"},
    RoundingCase{"1.005", Rounding::HalfAwayFromZero, "1.01"},
    RoundingCase{"-2.675", Rounding::HalfAwayFromZero, "-2.68"},
    RoundingCase{"0.0049", Rounding::HalfAwayFromZero, "0.00"},
    RoundingCase{"-0.0051", Rounding::HalfAwayFromZero, "-0.01"},
    RoundingCase{"922337203685477.5807", Rounding::HalfAwayFromZero, "922337203685477.58"},
    RoundingCase{"-922337203685477.5808", Rounding::HalfEven, "-922337203685477.58"}));

// times(double) reads 1.115 by its shortest decimal form, so 3 × 1.115 is exactly 3.345 and rounds
// half away to 3.35. The same product with an integer or a Money factor agrees.
TEST(Money, ProductWithAFloatUsesItsShortestDecimalForm)
{
    EXPECT_EQ(m("3").times(1.115), m("3.345"));
    EXPECT_EQ(m("3").times(1.115).roundedToCents(Rounding::HalfAwayFromZero), m("3.35"));
    EXPECT_EQ(m("1.115").times(std::int64_t{3}), m("3.345"));
    EXPECT_EQ(m("2.5").times(m("-1.5")), m("-3.75"));
    // A product beyond four decimals is rounded once, half away from zero.
    EXPECT_EQ(m("1.2345").times(0.5), m("0.6173"));
    // -1.2345 × 0.5 = -0.61725 goes away from zero to -0.6173, just as 0.61725 went up to 0.6173.
    EXPECT_EQ(m("-1.2345").times(m("0.5")), m("-0.6173"));
}

TEST(Money, ProductRoundedStraightToCentsAvoidsDoubleRounding)
{
    // 0.0099 * 0.5 = 0.00495 is below half a cent; rounding to four decimals first would make it 0.0050.
    EXPECT_EQ(m("0.0099").timesRoundedToCents(0.5, Rounding::HalfAwayFromZero), m("0.00"));
    // Here times first rounds 0.00495 to 0.0050, which then rounds to 0.01: the double rounding
    // that the direct call avoids.
    EXPECT_EQ(m("0.0099").times(0.5).roundedToCents(Rounding::HalfAwayFromZero), m("0.01"));
    // 100 × 0.00125 is exactly 0.125, which HalfEven takes to 0.12; 0.135 goes to 0.14. Below,
    // -267.5 × 0.01 = -2.675 goes to -2.68.
    EXPECT_EQ(m("100").timesRoundedToCents(0.00125, Rounding::HalfEven), m("0.12"));
    EXPECT_EQ(m("100").timesRoundedToCents(0.00135, Rounding::HalfEven), m("0.14"));
    EXPECT_EQ(m("-267.5").timesRoundedToCents(0.01, Rounding::HalfAwayFromZero), m("-2.68"));
}

TEST(Money, PercentRoundedOnceFromTheExactProduct)
{
    // 0.5 % of 3.00 is exactly 0.015; a binary 0.5 * 0.01 taken first would land below the half.
    EXPECT_EQ(percentRoundedToCents(m("3.00"), 0.5, Rounding::HalfAwayFromZero), m("0.02"));
    EXPECT_EQ(percentRoundedToCents(m("-3.00"), 0.5, Rounding::HalfAwayFromZero), m("-0.02"));
    // 2 % of 100.00 is 2.00. 50 % of 0.0099 is 0.00495, below half a cent, so it gives 0.00. A
    // zero percent gives zero.
    EXPECT_EQ(percentRoundedToCents(m("100.00"), 2, Rounding::HalfAwayFromZero), m("2.00"));
    EXPECT_EQ(percentRoundedToCents(m("0.0099"), 50, Rounding::HalfAwayFromZero), m("0.00"));
    EXPECT_EQ(percentRoundedToCents(m("12.34"), 0, Rounding::HalfAwayFromZero), m("0.00"));
}

// One invoice line: quantity and price as doubles, a discount in percent, and the expected cents
// as text.
struct DiscountedProductCase {
    double quantity;
    double price;
    double discountPercent;
    const char* expected;
};

class DiscountedProduct : public testing::TestWithParam<DiscountedProductCase> {};

TEST_P(DiscountedProduct, RoundsTheExactProductOnceToCents)
{
    const auto& c = GetParam();
    // The cases bear out quantity × price × (100 − discount) / 100, rounded once. For example 3 ×
    // 19.99 × 0.9 = 53.973 gives 53.97, and 1 × 0.3 × 0.995 = 0.2985 gives 0.30.
    EXPECT_EQ(discountedProductRoundedToCents(c.quantity, c.price, c.discountPercent, Rounding::HalfAwayFromZero),
              m(c.expected))
        << c.quantity << " x " << c.price << " less " << c.discountPercent << " %";
}

// Binary doubles give 7 * 0.145 = 1.0149999 and 1.005 = 1.00499999: both would round down.
INSTANTIATE_TEST_SUITE_P(Lines, DiscountedProduct, testing::Values(
    DiscountedProductCase{7, 0.145, 0, "1.02"},
    DiscountedProductCase{1, 1.005, 0, "1.01"},
    DiscountedProductCase{3, 19.99, 10, "53.97"},
    DiscountedProductCase{1, -10.125, 0, "-10.13"},
    DiscountedProductCase{2, 10, 12.5, "17.50"},
    DiscountedProductCase{1, 0.3, 0.5, "0.30"},
    DiscountedProductCase{0, 19.99, 10, "0.00"},
    DiscountedProductCase{1.5, 2.01, 100, "0.00"}));

TEST(Money, DiscountedProductTooLargeIsRefused)
{
    // 1e20 × 1e20 lies far beyond the raw range, and a NaN discount has no value. Both must raise
    // rather than return.
    expectOutOfRange([] { discountedProductRoundedToCents(1e20, 1e20, 0, Rounding::HalfAwayFromZero); });
    expectOutOfRange([] { discountedProductRoundedToCents(1, 1, std::nan(""), Rounding::HalfAwayFromZero); });
}

// A discount whose power of ten a 128-bit product cannot hold is refused as the ones just below it
// are, never taken for no discount.
TEST(Money, EveryDiscountOutOfRangeIsRefusedWithOneMessage)
{
    for (const double percent : {1e38, 1e39, 1e127, 1e128, 1e129, 1e200, 1e308, -1e128, 1e-30, 1e-300}) {
        // Labels any failure with the percent, since the loop would otherwise not show which case
        // failed.
        SCOPED_TRACE(percent);
        try {
            discountedProductRoundedToCents(1, 10, percent, Rounding::HalfAwayFromZero);
            ADD_FAILURE() << "no error raised";
        } catch (const EDBEngineError& e) {
            EXPECT_TRUE(e.is(ErrorCode::ValueOutOfRange));
            EXPECT_STREQ(e.what(), "Amount out of range.");
        }
    }
    // 99.99 % off 10 leaves 0.001, which rounds to 0.00. A -100 % discount doubles the price to
    // 20.00, so negative discounts within range are accepted.
    EXPECT_EQ(discountedProductRoundedToCents(1, 10, 99.99, Rounding::HalfAwayFromZero), m("0.00"));
    EXPECT_EQ(discountedProductRoundedToCents(1, 10, -100, Rounding::HalfAwayFromZero), m("20.00"));
}

// a × b × c / divisor, rounded once to places decimals under rule, with the expected result as
// text.
struct ProductCase {
    const char* a;
    const char* b;
    const char* c;
    std::int64_t divisor;
    int places;
    Rounding rule;
    const char* expected;
};

void PrintTo(const ProductCase& c, std::ostream* os)
{
    *os << c.a << " x " << c.b << " x " << c.c << " / " << c.divisor << " to " << c.places << " places";
}

class ThreeAmountProduct : public testing::TestWithParam<ProductCase> {};

// For example 12 × 31 × 1000.00 / 36,500 = 10.1917… gives 10.19. Likewise 912.50 / 36,500 is
// exactly 0.025, which gives 0.03 half away and 0.02 half even.
TEST_P(ThreeAmountProduct, RoundsTheExactValueOnce)
{
    const auto& c = GetParam();
    EXPECT_EQ(productRounded(m(c.a), m(c.b), m(c.c), c.divisor, c.places, c.rule), m(c.expected));
}

// Interest (rate, days, balance over 36,500, to cents) and a discount (percent, quantity, price over
// 100, to four decimals): a rounding of any partial product would move the halves.
INSTANTIATE_TEST_SUITE_P(InterestAndDiscounts, ThreeAmountProduct, testing::Values(
    ProductCase{"12", "31", "1000.00", 36'500, 2, Rounding::HalfAwayFromZero, "10.19"},
    ProductCase{"1", "1", "912.50", 36'500, 2, Rounding::HalfAwayFromZero, "0.03"},
    ProductCase{"1", "1", "912.50", 36'500, 2, Rounding::HalfEven, "0.02"},
    ProductCase{"1", "1", "-912.50", 36'500, 2, Rounding::HalfAwayFromZero, "-0.03"},
    ProductCase{"18.25", "3650", "99999999.99", 36'500, 2, Rounding::HalfAwayFromZero, "182499999.98"},
    ProductCase{"12.5", "1", "3.333", 100, 4, Rounding::HalfAwayFromZero, "0.4166"},
    ProductCase{"1.5", "3", "1.115", 100, 4, Rounding::HalfAwayFromZero, "0.0502"},
    ProductCase{"33.3", "0.3", "0.1", 100, 4, Rounding::HalfAwayFromZero, "0.0100"},
    ProductCase{"0", "31", "1000.00", 36'500, 2, Rounding::HalfAwayFromZero, "0.00"}));

TEST(Money, ThreeAmountProductTooLargeOrWithoutADivisorIsRefused)
{
    // 100 × 1e9 × 1e9 / 100 = 1e18, well above the largest amount of about 9.22e14. A zero divisor
    // is refused as well.
    expectOutOfRange([] { productRounded(m("100"), m("1000000000"), m("1000000000"), 100, 4, Rounding::HalfAwayFromZero); });
    expectOutOfRange([] { productRounded(Money::fromRaw(maxRaw), Money::fromRaw(maxRaw), Money::fromRaw(maxRaw), 1, 4,
                                         Rounding::HalfAwayFromZero); });
    expectOutOfRange([] { productRounded(m("1"), m("1"), m("1"), 0, 2, Rounding::HalfAwayFromZero); });
}

struct TextCase {
    const char* text;
    std::int64_t raw;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class MoneyFromText : public testing::TestWithParam<TextCase> {};

TEST_P(MoneyFromText, ReadsExactly)
{
    EXPECT_EQ(Money::fromText(GetParam().text).raw(), GetParam().raw) << GetParam().text;
}

// The raw value is the amount × 10,000: "+5" is 50,000 and ".5" is 5,000, "-0" is 0, and leading
// zeros and trailing zeros within four decimals are accepted.
INSTANTIATE_TEST_SUITE_P(Forms, MoneyFromText, testing::Values(
    TextCase{"12.34", 123'400}, TextCase{"-0.0001", -1}, TextCase{"+5", 50'000}, TextCase{"5.", 50'000},
    TextCase{".5", 5'000}, TextCase{"-0", 0}, TextCase{"007.1200", 71'200},
    TextCase{"922337203685477.5807", maxRaw}, TextCase{"-922337203685477.5808", minRaw}));

TEST(Money, RefusesTextThatIsNotAnExactAmount)
{
    // Five decimals are refused even when the fifth is a zero, as are commas, spaces, exponents,
    // doubled signs, and one step past either raw limit.
    for (const char* text : {"", "-", ".", "+.", "1.23456", "1.00000", "1,00", " 1", "1 ", "1e3", "abc", "--1",
                             "1.2.3", "922337203685477.5808", "-922337203685477.5809", "99999999999999999999999"})
        expectOutOfRange([&] { Money::fromText(text); });
}

TEST(Money, ConvertsFromAndToDouble)
{
    struct Case {
        double value;
        std::int64_t raw;
    };
    // fromDouble rounds to four decimals half away from zero: 0.00005 gives 1 raw, -0.00005 gives
    // -1, and 1e-5 gives 0. 1e14 becomes 1e18 raw, which is still inside the int64 range.
    for (const auto& c : {Case{1.115, 11'150}, Case{0.1, 1'000}, Case{-2.675, -26'750}, Case{1e-5, 0},
                          Case{0.00005, 1}, Case{-0.00005, -1}, Case{123456789.1234, 1'234'567'891'234},
                          Case{1e14, 1'000'000'000'000'000'000}, Case{-0.0, 0}}) {
        EXPECT_EQ(Money::fromDouble(c.value).raw(), c.raw) << c.value;
    }
    EXPECT_EQ(m("1.115").toDouble(), 1.115);
    EXPECT_EQ(m("-12345.6789").toDouble(), -12345.6789);
    // 1e16 would be 1e20 raw, past the int64 maximum of about 9.22e18. NaN and infinity are
    // refused as well.
    for (double bad : {1e16, -1e16, std::nan(""), std::numeric_limits<double>::infinity()})
        expectOutOfRange([&] { Money::fromDouble(bad); });
}

// What a double's shortest text reads as, rounded half away from zero to four decimals: the
// amount Money::fromDouble must give, however it works it out.
std::int64_t rawOfShortestText(double value)
{
    // 400 characters hold the fixed form of any double: up to 309 digits before the point, or 324
    // decimals for the smallest subnormal, plus a sign.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    const bool negative = text.front() == '-';
    if (negative)
        text.erase(0, 1);
    const auto dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    // Pads the fraction to at least five digits, so that fraction[4], the fifth decimal, decides
    // half away from zero. For example "0.00015" gives raw 1, and its fifth digit '5' lifts it to
    // 2. Later digits can only add to the value, so they never change the outcome.
    fraction.resize(std::max<size_t>(fraction.size(), 5), '0');
    std::int64_t raw = std::stoll(whole) * Money::scale + std::stoll(fraction.substr(0, 4));
    if (fraction[4] >= '5')
        ++raw;
    return negative ? -raw : raw;
}

// Amounts, quantities and rates of a few decimals, those of more, the double just beside each,
// and magnitudes up to where a short decimal no longer tells doubles apart.
TEST(Money, FromDoubleReadsTheShortestTextOfEveryValue)
{
    std::vector<double> values{0.1, 0.3, 1.005, 2.675, 14.975, 0.0001, 0.00015, 99.99, 1234.5678, 1e10 + 0.0001,
                               28147497671.0655, 28147497671.0656, 281474976710.6553, 2814749767106.553, 1e14,
                               0.1 + 0.2, 1.0 / 3, 5e-5, 123456789.12345};
    // Steps of 7 over 0 to 99,999, divided by 100 and scaled from 1e-4 to 1e4, give amounts from
    // millionths up to 9,999,500.
    for (int cents = 0; cents < 100'000; cents += 7)
        for (const double scale : {1e-4, 1e-2, 1.0, 1e4})
            values.push_back(cents * scale / 100);
    // Iterates over a copy, because push_back on values while looping over it would invalidate the
    // loop. Each value gets the adjacent double below it and the one above it.
    for (const double value : std::vector<double>(values))
        for (const double beside : {std::nextafter(value, 0.0), std::nextafter(value, 1e300)})
            values.push_back(beside);
    for (const double value : values)
        for (const double sign : {1.0, -1.0})
            ASSERT_EQ(Money::fromDouble(sign * value).raw(), rawOfShortestText(sign * value)) << sign * value;
}

TEST(Money, CanonicalTextReadsBack)
{
    // toString always writes four decimals, and keeps the minus even for -0.0001. Every raw value,
    // both limits included, reads back through fromText.
    EXPECT_EQ(m("-12.34").toString(), "-12.3400");
    EXPECT_EQ(m("0").toString(), "0.0000");
    EXPECT_EQ(m("-0.0001").toString(), "-0.0001");
    for (std::int64_t raw : {minRaw, maxRaw, std::int64_t{-1}, std::int64_t{123'456}}) {
        const auto money = Money::fromRaw(raw);
        EXPECT_EQ(Money::fromText(money.toString()), money) << money.toString();
    }
}

TEST(Money, OverflowRaisesInsteadOfWrapping)
{
    const auto max = Money::fromRaw(maxRaw);
    const auto min = Money::fromRaw(minRaw);
    const auto tiny = Money::fromRaw(1);
    expectOutOfRange([&] { max + tiny; });
    expectOutOfRange([&] { min - tiny; });
    // The minimum has no positive counterpart in the 64-bit range, so negating it raises. Negating
    // the maximum is fine, as the check below shows.
    expectOutOfRange([&] { -min; });
    expectOutOfRange([&] { Money a = max; a += tiny; });
    expectOutOfRange([&] { Money a = min; a -= tiny; });
    expectOutOfRange([&] { max.times(std::int64_t{2}); });
    // 1,000,000 × 1e10 = 1e16, past the largest amount. max × 1.0001 also lies out of range.
    expectOutOfRange([&] { m("1000000").times(1e10); });
    expectOutOfRange([&] { max.times(m("1.0001")); });
    EXPECT_EQ(-max, Money::fromRaw(-maxRaw));
    EXPECT_LT(min, max);
}

TEST(Money, TravelsInAVariant)
{
    // Stores an amount in a QVariant and takes it back out unchanged.
    const QVariant variant = QVariant::fromValue(m("-12.34"));
    ASSERT_TRUE(variant.canConvert<Money>());
    EXPECT_EQ(variant.value<Money>(), m("-12.34"));
}
