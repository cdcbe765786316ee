// What the posting carries into the next period, as tables of cases without an application object.
#include "CarryRules.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

// Language identifiers for carriedEntry; they choose the text of the regular type that a reversal
// receives.
constexpr int English = 10, French = 21062;

db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

TEST(CarryRulesTest, OneMonthLaterKeepsTheDayOrTakesTheLastDayOfTheMonth)
{
    struct Case {
        db::Date from, expected;
    };
    // The cases cover the leap-year rule at 4, 100 and 400, the December rollover, clamping to the
    // month's end, and a day that needs no clamp.
    const Case cases[] = {
        {{2024, 1, 31}, {2024, 2, 29}}, // leap year
        {{2023, 1, 31}, {2023, 2, 28}},
        {{2024, 2, 29}, {2024, 3, 29}}, // a clamped date is not pushed back to the month's end
        {{2024, 3, 31}, {2024, 4, 30}},
        {{2024, 12, 31}, {2025, 1, 31}},
        {{2024, 12, 15}, {2025, 1, 15}},
        {{2100, 1, 29}, {2100, 2, 28}}, // not a leap year
        {{2000, 1, 30}, {2000, 2, 29}}, // a leap year
        {{2024, 6, 1}, {2024, 7, 1}},
    };
    // The ISO date names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(oneMonthLater(c.from), c.expected) << c.from.toIsoText();
}

TEST(CarryRulesTest, NextPeriodWrapsAfterTheLastPeriodOfTheYear)
{
    struct Case {
        int period, periods, expected;
    };
    // Covers the last period wrapping to 1, a thirteen-period year, and period 0 going to 1.
    const Case cases[] = {{11, 12, 12}, {12, 12, 1}, {0, 12, 1}, {12, 13, 13}, {13, 13, 1}, {1, 12, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(nextPeriod(c.period, c.periods), c.expected) << c.period << " of " << c.periods;
}

// A balanced entry in period 12, dated January 31, 2024, so that a carry both wraps the period and
// clamps the date.
JournalEntry entryOfType(const char* type)
{
    JournalEntry entry;
    entry.period = 12;
    entry.reference = "ADJ-7";
    entry.date = db::Date(2024, 1, 31);
    entry.type = type;
    entry.totalDebit = money("100.00");
    entry.totalCredit = money("100.00");
    entry.memo = "Monthly rent";
    // One debit of 100 against credits of 60 and 40.
    entry.lines = {{1000, money("100.00"), {}}, {4000, {}, money("60.00")}, {4100, {}, money("40.00")}};
    return entry;
}

TEST(CarryRulesTest, RegularEntriesAreNotCarried)
{
    // A regular type text in either language, or an empty one, yields no carried entry.
    EXPECT_FALSE(carriedEntry(entryOfType("0- Regular"), 12, English));
    EXPECT_FALSE(carriedEntry(entryOfType("0- Régulier"), 12, French));
    EXPECT_FALSE(carriedEntry(entryOfType(""), 12, English));
}

TEST(CarryRulesTest, RecurringEntryComesBackOneMonthLaterAndStaysRecurring)
{
    // A French type text judged under English: the entry's type is classed without the language
    // id.
    const JournalEntry entry = entryOfType("1- Récurrent");
    const auto carried = carriedEntry(entry, 12, English);
    ASSERT_TRUE(carried);
    JournalEntry expected = entry;
    // Period 12 of 12 wraps to 1, and January 31, 2024 clamps to February 29.
    expected.period = 1;
    expected.date = db::Date(2024, 2, 29);
    EXPECT_EQ(*carried, expected);
    // And the month after, from the clamped date.
    EXPECT_EQ(carriedEntry(*carried, 12, English)->date, db::Date(2024, 3, 29));
}

TEST(CarryRulesTest, ReversingEntryComesBackRegularWithDebitsAndCreditsExchanged)
{
    struct Case {
        int language;
        const char* type;
    };
    // The regular type text follows the language passed in, not the language of the entry's own
    // type text.
    const Case cases[] = {{English, "0- Regular"}, {French, "0- Régulier"}};
    for (const Case& c : cases) {
        JournalEntry entry = entryOfType("2- Renversé");
        entry.period = 11;
        // The unequal totals make the exchange visible: the carried debit total is 99 and the
        // credit total is 100.
        entry.totalCredit = money("99.00"); // totals are exchanged as they stand
        const auto carried = carriedEntry(entry, 12, c.language);
        ASSERT_TRUE(carried);
        // Period 11 of 12 moves to 12, without wrapping.
        EXPECT_EQ(carried->period, 12);
        EXPECT_EQ(carried->date, entry.date);
        EXPECT_EQ(carried->type, c.type);
        EXPECT_EQ(carried->totalDebit, money("99.00"));
        EXPECT_EQ(carried->totalCredit, money("100.00"));
        EXPECT_EQ(carried->memo, entry.memo);
        const std::vector<JournalLine> lines = {
            {1000, {}, money("100.00")}, {4000, money("60.00"), {}}, {4100, money("40.00"), {}}};
        // Each line's debit and credit are exchanged: account 1000 is now credited 100, and
        // accounts 4000 and 4100 are debited.
        EXPECT_EQ(carried->lines, lines);
    }
}

TEST(CarryRulesTest, AnEntryOfPeriodZeroIsCarriedToPeriodOne)
{
    JournalEntry entry = entryOfType("1- Recurring");
    // Period 0 gives nextPeriod 0 + 1 = 1.
    entry.period = 0;
    entry.lines.clear();
    const auto carried = carriedEntry(entry, 12, English);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->period, 1);
    // An entry without lines is still carried, with no lines.
    EXPECT_TRUE(carried->lines.empty());
}

} // namespace
} // namespace tamdesk::gl
