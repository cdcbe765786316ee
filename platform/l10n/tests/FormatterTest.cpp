/*
 * Tests Formatter and mask-decimal rounding against the Canadian English formats. Per case, the
 * separators, the short date format or the currency placement are changed to show that output
 * follows FormatSettings. Most tests are tables, and each failing expectation prints its inputs.
 */
#include "l10n/Formatter.h"
#include "l10n/Language.h"
#include "l10n/MaskDecimals.h"

#include "core/Money.h"

#include <gtest/gtest.h>

using namespace tamdesk::l10n;
using tamdesk::db::Money;

namespace {

// A fresh formatter on every call, so no case depends on the formats held by the language manager.
Formatter english() { return Formatter(canadianEnglish().formats); }

FormatSettings withSeparators(QChar decimal, QChar thousands, QChar date)
{
    // Starts from French so that names come out in French while the separators are swapped.
    FormatSettings f = canadianFrench().formats;
    f.decimalSeparator = decimal;
    f.thousandSeparator = thousands;
    f.dateSeparator = date;
    return f;
}

struct DateCase {
    const char* format;
    QDateTime value;
    const char* expected;
};

} // namespace

TEST(FormatterDates, FormatStrings)
{
    // The 45 milliseconds show zzz padding as 045, and hour 14 shows the 12-hour forms as 2 pm.
    const QDateTime monday(QDate(2004, 1, 5), QTime(14, 7, 9, 45));
    // Hour 0 checks that midnight shows as 12 under AM/PM and as 00 in 24-hour formats.
    const QDateTime morning(QDate(1999, 12, 31), QTime(0, 5));
    const DateCase cases[] = {
        {"DD/MM/YYYY", monday, "05/01/2004"},
        {"YYYY-MM-DD", monday, "2004-01-05"},
        {"d/m/yy", monday, "5/1/04"},
        {"dddd, mmmm d, yyyy", monday, "Monday, January 5, 2004"},
        {"ddd mmm", monday, "Mon Jan"},
        {"DDDD D MMMM YYYY", monday, "Monday 5 January 2004"},
        {"ddddd", monday, "05/01/2004"},           // short date format
        {"dddddd", monday, "Monday 5 January 2004"}, // long date format
        {"hh:mm:ss.zzz", monday, "14:07:09.045"},    // m after an hour is minutes
        {"h:nn am/pm", monday, "2:07 pm"},
        {"h:nn AM/PM", morning, "12:05 AM"},
        {"hh:nn a/p", monday, "02:07 p"},
        {"t", monday, "14:07"},
        {"tt", morning, "00:05:00"},
        {"c", morning, "31/12/1999 00:05:00"},
        {"'mm/dd' \"yyyy\" mm", monday, "mm/dd yyyy 01"},
        {"\"Welcome  \" dddd ", monday, "Welcome   Monday "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(english().formatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << c.format;
}

TEST(FormatterDates, NoDateShowsNothing)
{
    // An invalid date gives empty text, not partial names.
    EXPECT_EQ(english().formatDate("dddd d mmmm yyyy", QDate()), "");
}

TEST(FormatterDates, SeparatorsAndNamesFollowTheFormats)
{
    const Formatter fr(withSeparators(u',', u' ', u'-'));
    // The "/" in the format prints the dateSeparator, here "-".
    EXPECT_EQ(fr.formatDate("dd/mm/yyyy", QDate(2004, 8, 1)), "01-08-2004");
    EXPECT_EQ(fr.formatDate("dddd d mmmm yyyy", QDate(2004, 8, 1)), QString::fromUtf8("Dimanche 1 Août 2004"));
}

TEST(FormatterDates, ParsesInTheShortDateFormatsOrder)
{
    struct Case {
        const char* shortFormat;
        const char* text;
        QDate expected; // invalid: refused
    };
    const Case cases[] = {
        {"DD/MM/YYYY", "05/01/2004", QDate(2004, 1, 5)},
        {"DD/MM/YYYY", " 5/ 1/2004", QDate(2004, 1, 5)},
        {"YYYY-MM-DD", "2004-01-05", QDate(2004, 1, 5)},
        {"MM/DD/YY", "01/05/04", QDate(2004, 1, 5)},
        {"MM/DD/YY", "12/31/99", QDate(1999, 12, 31)},
        {"DD/MM/YYYY", "31/02/2004", QDate()},
        {"DD/MM/YYYY", "05/01/", QDate()},
        {"DD/MM/YYYY", "  /  /    ", QDate()},
        {"YYYYMMDD", "20040105", QDate(2004, 1, 5)}, // no separators: by position
        {"DDMMYY", " 5 104", QDate(2004, 1, 5)},
        {"D.M.YYYY", "5.1.2004", QDate(2004, 1, 5)},
        {"DD/MM/YYYY", "5/1/2004", QDate(2004, 1, 5)},
    };
    for (const auto& c : cases) {
        // Only shortDateFormat changes, so the field order comes from it alone; "12/31/99" under
        // "MM/DD/YY" puts 99 in 1999 and 04 in 2004.
        FormatSettings f = canadianEnglish().formats;
        f.shortDateFormat = c.shortFormat;
        const auto parsed = Formatter(f).parseDate(c.text);
        EXPECT_EQ(parsed.value_or(QDate()), c.expected) << c.shortFormat << " " << c.text;
    }
}

TEST(FormatterNumbers, Masks)
{
    struct Case {
        const char* mask;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"$#,##0.00", 1234567.891, "$1,234,567.89"},
        {"$#,##0.00", 0.5, "$0.50"},
        {"$#,##0.00", -1234.5, "-$1,234.50"},
        {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
        {"#,##0.00;(#,##0.00);Nil", 0, "Nil"},
        {"#,##0.00;(#,##0.00)", -0.001, "0.00"},   // never "-0.00" nor "(0.00)"
        {"0.00", 2.675, "2.68"},                     // the decimal 2.675, half away from zero
        {"0.00", -2.675, "-2.68"},
        {"0.00", 1.005, "1.01"},
        {"#.##", 0.5, ".5"},
        {"0.0##", 1.5, "1.5"},
        {"0.0##", 1.23456, "1.235"},
        {"000", 7, "007"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0.00Fr", 12.3, "12.30Fr"},
        {"'Total: '0", 42, "Total: 42"},
        {"", 1.25, "1.25"},
        {"", 100, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(english().formatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
    EXPECT_EQ(Formatter(withSeparators(u',', u' ', u'/')).formatFloat("# ##0.00", 1234.5), "1 234,50");
    // The mask's "," and "." mark positions and are printed with the formats' characters:
    // 1234567.5 gives "1.234.567,50".
    EXPECT_EQ(Formatter(withSeparators(u',', u'.', u'/')).formatFloat("#,##0.00", 1234567.5), "1.234.567,50");
}

// A number rounded to the decimals its mask shows is the number the mask shows: formatting it again
// gives the same text, and what a field holds is what it shows.
TEST(FormatterNumbers, ANumberRoundedToItsMaskIsTheNumberShown)
{
    // Each case checks two things: the rounded double equals the expected one, and formatting the
    // rounded value gives the same text as formatting the raw value.
    const struct {
        const char* mask;
        double value;
        double rounded;
    } cases[] = {
        {"0.00", 2.555, 2.56},         // shown 2.56, though the double lies below the half
        {"0.00", -2.555, -2.56},
        {"0.00", 1.005, 1.01},
        {"0.00", 2.5, 2.5},
        {"#####0.000;0", 27.9502, 27.95},
        {"#####0.000;0", 27.9505, 27.951},
        {"###,##0.000", 1234.5678, 1234.568},
        {"0", 0.5, 1},
        {"0.0#", 1.234, 1.23},
        {"", 2.555, 2.555},           // no mask: shown as it is
        {"T;N", 2.555, 2.555},        // no number's mask
    };
    for (const auto& c : cases) {
        // For "0", 0.5 goes away from zero to 1; for "#####0.000;0", 27.9505 keeps three decimals
        // as 27.951.
        const double rounded = roundedToMaskDecimals(c.value, QString::fromUtf8(c.mask));
        EXPECT_EQ(rounded, c.rounded) << c.mask << " " << c.value;
        EXPECT_EQ(english().formatFloat(QString::fromUtf8(c.mask), rounded),
                  english().formatFloat(QString::fromUtf8(c.mask), c.value))
            << c.mask << " " << c.value;
    }
}

TEST(FormatterNumbers, MoneyIsFormattedFromItsExactValue)
{
    const Formatter f = english();
    // 92233720368547.7580 is beyond a double's exact range.
    EXPECT_EQ(f.formatMoney("#,##0.0000", Money::fromRaw(922337203685477580)), "92,233,720,368,547.7580");
    // The trailing .7580 rounds half away from zero to .76, and the sign stays in front.
    EXPECT_EQ(f.formatMoney("#,##0.00", Money::fromRaw(-922337203685477580)), "-92,233,720,368,547.76");
    // The exact 0.125 lies on the half and rounds up to 0.13.
    EXPECT_EQ(f.formatMoney("$#,##0.00", Money::fromText("0.125")), "$0.13");
    // An empty mask drops trailing zeros of the exact value, giving -12.5.
    EXPECT_EQ(f.formatMoney("", Money::fromText("-12.5000")), "-12.5");
}

TEST(FormatterNumbers, CurrencyFollowsPlacementAndNegativeFormat)
{
    struct Case {
        int format;
        int negFormat;
        const char* symbol;
        const char* amount;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, "$", "1234.5", "$1,234.50"},
        {0, 0, "$", "-1234.5", "($1,234.50)"},
        {1, 4, "Fr", "1234.5", "1,234.50Fr"},
        {1, 4, "Fr", "-1234.5", "(1,234.50Fr)"},
        {1, 4, "Fr", "-0.004", "0.00Fr"},
    };
    // Each case starts from the English formats and changes only placement, negative format and
    // symbol. -0.004 rounds to zero and is shown without parentheses.
    for (const auto& c : cases) {
        FormatSettings fs = canadianEnglish().formats;
        fs.currencyFormat = c.format;
        fs.negCurrFormat = c.negFormat;
        fs.currencyString = c.symbol;
        EXPECT_EQ(Formatter(fs).formatCurrency(Money::fromText(c.amount)), c.expected) << c.amount;
    }
}
