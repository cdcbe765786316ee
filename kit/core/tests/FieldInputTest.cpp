// What a typed text means for a field, with no application object: the value a field takes or the
// reason, in the user's language, why it cannot take it.
#include "kit/core/FieldInput.h"

#include "core/DateTime.h"
#include "core/Money.h"
#include "l10n/LanguageManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <optional>

using namespace tamdesk;
using kitcore::ParseFieldText;
using db::FieldType;

namespace {

// Sets the current language and the decimal and group separators of the shared LanguageManager for
// one scope, and restores all three on destruction, so one test's format never leaks into the
// next.
struct LanguageAndSeparator {
    explicit LanguageAndSeparator(int language, QChar separator = u'.', QChar groups = u',')
    {
        auto& languages = l10n::LanguageManager::instance();
        savedLanguage = languages.current();
        savedSeparator = languages.formats().decimalSeparator;
        savedGroups = languages.formats().thousandSeparator;
        languages.setCurrent(language);
        languages.formats().decimalSeparator = separator;
        languages.formats().thousandSeparator = groups;
    }
    // Restores in the same fields it saved; nested instances therefore unwind in reverse order, as
    // the French block after an English one does.
    ~LanguageAndSeparator()
    {
        auto& languages = l10n::LanguageManager::instance();
        languages.setCurrent(savedLanguage);
        languages.formats().decimalSeparator = savedSeparator;
        languages.formats().thousandSeparator = savedGroups;
    }
    int savedLanguage;
    QChar savedSeparator;
    QChar savedGroups;
};

} // namespace

TEST(FieldInput, NumbersThatTheFieldCannotHoldAreRefusedWithTheReason)
{
    // The parser must work with no QCoreApplication at all; this holds only while nothing in the
    // test run creates one.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    LanguageAndSeparator english(l10n::English);
    struct Case {
        FieldType type;
        const char* typed;
        const char* refusal; // empty: accepted
    };
    // 1O5 holds a letter O; 2147483648 is one past int's maximum; 12,50 is refused as money
    // because, with a comma grouping, 50 is no group of three; an empty or blank text is accepted.
    const Case cases[] = {
        {FieldType::Integer, "105", ""},
        {FieldType::Integer, " -7 ", ""},
        {FieldType::Integer, "1O5", "'1O5' is not a valid whole number."},
        {FieldType::Integer, "abc", "'abc' is not a valid whole number."},
        {FieldType::Integer, "1.5", "'1.5' is not a valid whole number."},
        {FieldType::Integer, "2147483648", "'2147483648' is outside the values this field can hold (-2147483648 to 2147483647)."},
        {FieldType::Smallint, "32767", ""},
        {FieldType::Smallint, "40000", "'40000' is outside the values this field can hold (-32768 to 32767)."},
        {FieldType::Float, "5.5", ""},
        {FieldType::Float, ".5", ""},
        {FieldType::Float, "5%", "'5%' is not a valid number."},
        {FieldType::Float, "abc", "'abc' is not a valid number."},
        {FieldType::Float, "1e5", "'1e5' is not a valid number."},
        {FieldType::Float, "nan", "'nan' is not a valid number."},
        {FieldType::Money, "12.50", ""},
        {FieldType::Money, "12.50-", ""},
        {FieldType::Money, "12,50", "'12,50' is not a valid amount."},
        {FieldType::Money, "$12", "'$12' is not a valid amount."},
        {FieldType::Money, "99999999999999999999", "'99999999999999999999' is not a valid amount."},
        {FieldType::Date, "2004-13-01", "'2004-13-01' is not a valid date."},
        {FieldType::Integer, "", ""},
        {FieldType::Money, "  ", ""},
    };
    for (const Case& c : cases) {
        // Every case gets the date mask; for a number it is no number's mask, so it adds no limit
        // on decimals.
        const auto input = ParseFieldText(c.type, c.typed, "YYYY-MM-DD");
        EXPECT_EQ(input.refusal.toStdString(), c.refusal) << c.typed;
    }
}

TEST(FieldInput, AcceptedTextsGiveTheValueTheFieldStores)
{
    LanguageAndSeparator english(l10n::English);
    // Blanks around a whole number are dropped, and a trailing minus makes an amount negative:
    // 12.5- stores -12.5.
    EXPECT_EQ(ParseFieldText(FieldType::Integer, " 105 ").value.toInt(), 105);
    EXPECT_DOUBLE_EQ(ParseFieldText(FieldType::Float, "7.25").value.toDouble(), 7.25);
    EXPECT_EQ(ParseFieldText(FieldType::Money, "12.5-").value.toMoney(), db::Money::fromText("-12.5"));
    EXPECT_EQ(ParseFieldText(FieldType::Date, "2004-01-05", "YYYY-MM-DD").value.toDate(), db::Date(2004, 1, 5));
    // An empty text is accepted as a null value, not as zero.
    EXPECT_TRUE(ParseFieldText(FieldType::Integer, "").value.isNull());
    // A date edit's mask left blank holds no date: it is told as no date, never as its separators.
    for (const char* blank : {"  /  /    ", "/  /", " - - "}) {
        const kitcore::FieldInput input = ParseFieldText(FieldType::Date, blank);
        EXPECT_TRUE(input.accepted()) << blank << ": " << input.refusal.toStdString();
        EXPECT_TRUE(input.value.isNull()) << blank;
    }
    // A string field keeps the blanks around its text.
    EXPECT_EQ(ParseFieldText(FieldType::String, " as typed ").value.toText(), " as typed ");
}

// A number or an amount typed into a field with more decimals than the field's mask shows is
// refused: the field would hold, and a line would bill, a value other than the one on the screen.
TEST(FieldInput, ANumberTakesNoMoreDecimalsThanItsMaskShows)
{
    LanguageAndSeparator english(l10n::English);
    // Decimals are counted from the mask: 0.000 holds 3 and 0 holds none; 0.0# still takes 1.25,
    // so an optional # decimal counts; zeros beyond the mask and a bare trailing point change no
    // value and pass.
    const struct {
        FieldType type;
        const char* mask;
        const char* typed;
        const char* refusal; // empty: accepted
    } cases[] = {
        {FieldType::Float, "#####0.000;0", "27.950", ""},
        {FieldType::Float, "#####0.000;0", "27.9500", ""}, // trailing zeros change nothing
        {FieldType::Float, "#####0.000;0", "27.95025", "'27.95025' has too many decimals: this field holds 3."},
        {FieldType::Float, "0.00", "0.005", "'0.005' has too many decimals: this field holds 2."},
        {FieldType::Float, "0.00", "-1.25", ""},
        {FieldType::Float, "0.0#", "1.25", ""},
        {FieldType::Float, "0", "1.5", "'1.5' is not a whole number: this field holds no decimals."},
        {FieldType::Float, "0", "12.", ""},
        {FieldType::Float, "", "0.00113", ""},           // no mask: shown as typed
        {FieldType::Float, "YYYY-MM-DD", "0.00113", ""}, // no number's mask
        {FieldType::Money, "#,##0.00", "0.00120", "'0.00120' has too many decimals: this field holds 2."},
        {FieldType::Money, "#,##0.00", "0.125", "'0.125' has too many decimals: this field holds 2."},
        {FieldType::Money, "#,##0.00", "1,234.50", ""},
        {FieldType::Money, "#,##0.00", "12.50-", ""},
        {FieldType::Money, "", "0.125", ""}, // no mask: rounded to cents as the field holds it
    };
    // Only the mask differs between the Float and Money rows; without a mask an amount is not
    // refused for its decimals but rounded to cents.
    for (const auto& c : cases)
        EXPECT_EQ(ParseFieldText(c.type, c.typed, c.mask).refusal.toStdString(), c.refusal)
            << c.mask << " " << c.typed;
    // In French, the refusal quotes the text between guillemets and keeps the comma the user
    // typed.
    LanguageAndSeparator french(l10n::French, u',');
    EXPECT_EQ(ParseFieldText(FieldType::Float, "0,005", "0.00").refusal,
              QString::fromUtf8("« 0,005 » a trop de décimales : ce champ en prend 2."));
}

// A number outside the range its field is given (a discount from 0 to 100 %) is refused as it is
// typed, as letters are, and so is a number of more digits than a floating-point field holds
// exactly; a field without a range takes what its type holds.
TEST(FieldInput, ANumberOutsideItsFieldsRangeIsRefused)
{
    LanguageAndSeparator english(l10n::English);
    // A range given with both ends included: 100 and 0 pass for percent, 100.01 and -0.01 do not.
    const db::NumberRange percent{0, 100};
    const db::NumberRange small{-0.5, 999.999};
    // Grouped text is read before the range is checked, so 1,234.50 is refused as 1234.5; 12.50-
    // is -12.5, below 0; a number with no range is limited to 15 significant digits, where leading
    // zeros after the point and trailing zeros of a whole number are not counted.
    const struct {
        FieldType type;
        const char* typed;
        std::optional<db::NumberRange> range;
        const char* refusal; // empty: accepted
    } cases[] = {
        {FieldType::Float, "1,234.50", percent, "'1,234.50' is outside the values this field can hold (0 to 100)."},
        {FieldType::Float, "100", percent, ""},
        {FieldType::Float, "100.01", percent, "'100.01' is outside the values this field can hold (0 to 100)."},
        {FieldType::Float, "0", percent, ""},
        {FieldType::Float, "-0.01", percent, "'-0.01' is outside the values this field can hold (0 to 100)."},
        {FieldType::Float, "", percent, ""},
        {FieldType::Float, "abc", percent, "'abc' is not a valid number."},
        {FieldType::Float, "-0.5", small, ""},
        {FieldType::Float, "1000", small, "'1000' is outside the values this field can hold (-0.5 to 999.999)."},
        {FieldType::Integer, "101", percent, "'101' is outside the values this field can hold (0 to 100)."},
        {FieldType::Integer, "-1", percent, "'-1' is outside the values this field can hold (0 to 100)."},
        {FieldType::Money, "12.50-", percent, "'12.50-' is outside the values this field can hold (0 to 100)."},
        {FieldType::Money, "99.99", percent, ""},
        {FieldType::Float, "1234.5", std::nullopt, ""},
        {FieldType::Float, "123456789012345", std::nullopt, ""},
        {FieldType::Float, "1234567890.12345", std::nullopt, ""},
        {FieldType::Float, "0.000123456789012345", std::nullopt, ""},
        {FieldType::Float, "1234567890123456", std::nullopt,
         "'1234567890123456' has more digits than this field can hold (15)."},
        {FieldType::Float, "1,234,567,890.123456", std::nullopt,
         "'1,234,567,890.123456' has more digits than this field can hold (15)."},
        {FieldType::Float, "1000000000000000000", std::nullopt, ""}, // a one and zeros is held exactly
    };
    // Called with an empty mask, so only the range and the digit count can refuse a well-formed
    // number.
    for (const auto& c : cases)
        EXPECT_EQ(ParseFieldText(c.type, c.typed, {}, c.range).refusal.toStdString(), c.refusal) << c.typed;
    // With French format and a blank grouping, the range in the refusal is written with French
    // decimals too: -0,5 à 999,999.
    LanguageAndSeparator french(l10n::French, u',', u' ');
    EXPECT_EQ(ParseFieldText(FieldType::Float, "1 234,50", {}, percent).refusal,
              QString::fromUtf8("« 1 234,50 » est hors des valeurs permises pour ce champ (0 à 100)."));
    EXPECT_EQ(ParseFieldText(FieldType::Float, "1000", {}, small).refusal,
              QString::fromUtf8("« 1000 » est hors des valeurs permises pour ce champ (-0,5 à 999,999)."));
}

TEST(FieldInput, ALogicalFieldTakesTheTwoTextsOfItsFormat)
{
    LanguageAndSeparator english(l10n::English);
    // The two texts of the format T;N match after trimming and in either case; an empty text is
    // accepted as a null value.
    const std::pair<const char*, std::optional<bool>> accepted[] = {
        {"T", true}, {"n", false}, {" N ", false}, {"", std::nullopt}};
    for (const auto& [typed, value] : accepted) {
        const kitcore::FieldInput input = ParseFieldText(FieldType::Logical, typed, "T;N");
        EXPECT_TRUE(input.accepted()) << typed;
        EXPECT_EQ(input.value.isNull() ? std::optional<bool>() : input.value.toBool(), value) << typed;
    }
    // The refusal names both texts of the format.
    EXPECT_EQ(ParseFieldText(FieldType::Logical, "Y", "T;N").refusal, "'Y' is neither T nor N.");
}

TEST(FieldInput, FrenchUsersTypeTheirSeparatorAndReadFrenchReasons)
{
    LanguageAndSeparator french(l10n::French, u',');
    // With a comma decimal separator, 7,25 reads as 7.25 and 12,50 as an amount of 12.50.
    EXPECT_DOUBLE_EQ(ParseFieldText(FieldType::Float, "7,25").value.toDouble(), 7.25);
    EXPECT_EQ(ParseFieldText(FieldType::Money, "12,50").value.toMoney(), db::Money::fromText("12.5"));
    EXPECT_EQ(ParseFieldText(FieldType::Integer, "abc").refusal, QString::fromUtf8("« abc » n'est pas un nombre entier valide."));
    EXPECT_EQ(ParseFieldText(FieldType::Float, "5%").refusal, QString::fromUtf8("« 5% » n'est pas un nombre valide."));
}

// Amounts are typed as they are shown: with the group separator of the regional format between
// groups of three digits of the whole part (a blank separator taken as any blank). A separator
// anywhere else is no amount, so that a slip never stores another figure.
TEST(FieldInput, AmountsTakeTheGroupSeparatorAsTheyAreShown)
{
    // One typed amount under one language and pair of separators, with the expected amount or an
    // empty text for a refusal.
    struct Case {
        int language;
        QChar decimals;
        QChar groups;
        const char* typed;
        const char* amount; // empty: refused
    };
    // A no-break space, the blank that a regional format may hold as its group separator.
    const QChar nbsp(0x00A0);
    // A blank grouping and a no-break space each take the other; with blank groups a French point
    // still reads as decimals, while with point groups 1.5 is refused, since 5 is no group of
    // three.
    const Case cases[] = {
        {l10n::English, u'.', u',', "1,234.56", "1234.56"},
        {l10n::English, u'.', u',', "1,234,567.89", "1234567.89"},
        {l10n::English, u'.', u',', "25,000", "25000"},
        {l10n::English, u'.', u',', "1,234.56-", "-1234.56"},
        {l10n::English, u'.', u',', "-1,234", "-1234"},
        {l10n::English, u'.', u',', "1234.56", "1234.56"},
        {l10n::English, u'.', u',', "12,50", ""},
        {l10n::English, u'.', u',', "1,23.45", ""},
        {l10n::English, u'.', u',', "1234,567", ""},
        {l10n::English, u'.', u',', ",123", ""},
        {l10n::English, u'.', u',', "1,,234", ""},
        {l10n::English, u'.', u',', "1.234,56", ""},
        {l10n::French, u',', u' ', "1 234,56", "1234.56"},
        {l10n::French, u',', u' ', "1 234 567,89", "1234567.89"},
        {l10n::French, u',', u' ', "1\u00a0234,56", "1234.56"}, // a no-break space for a blank
        {l10n::French, u',', nbsp, "1 234,56", "1234.56"},
        {l10n::French, u',', u' ', "1 234.56", "1234.56"},
        {l10n::French, u',', u' ', "1234,56-", "-1234.56"},
        {l10n::French, u',', u' ', "12 34,5", ""},
        {l10n::French, u',', u' ', "1 2345,6", ""},
        {l10n::French, u',', u'.', "1.234,56", "1234.56"},
        {l10n::French, u',', u'.', "1.5", ""},
    };
    for (const Case& c : cases) {
        // Each case sets its own language and separators, restored when the iteration ends.
        LanguageAndSeparator language(c.language, c.decimals, c.groups);
        const auto input = ParseFieldText(FieldType::Money, QString::fromUtf8(c.typed));
        // An empty expected amount marks a text that must be refused.
        if (*c.amount == 0) {
            EXPECT_FALSE(input.accepted()) << c.typed;
            continue;
        }
        // ASSERT stops the test here, since reading the value of a refused input would compare
        // nothing meaningful.
        ASSERT_TRUE(input.accepted()) << c.typed << ": " << input.refusal.toStdString();
        EXPECT_EQ(input.value.toMoney(), db::Money::fromText(c.amount)) << c.typed;
    }
}
