// Amounts written in words, both languages, with no application object.
#include "kit/core/AmountInWords.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using kit::AmountInWords;
using kit::ZeroAmount;

namespace {

// Language codes handed straight to AmountInWords; the last-but-one test shows that 0 writes
// English and that 1033 yields no result.
constexpr int English = 10;
constexpr int French = 21062;
const kit::CurrencyWords dollars{"Dollars", "Cents"};

// Defaults to ZeroAmount::Empty, so a zero amount gives an empty text; expects a written result
// and prints its refusal when there is none.
QString words(const char* amount, int language, ZeroAmount zero = ZeroAmount::Empty)
{
    const auto result = AmountInWords(db::Money::fromText(amount), language, dollars, zero);
    EXPECT_TRUE(result.has_value());
    EXPECT_TRUE(result->written()) << result->refusal.toStdString();
    return result->text;
}

struct Case {
    const char* amount;
    const char* english;
    const char* french;
};

// SCOPED_TRACE names the amount in every failure, since each case is checked in both languages.
void check(const Case& c)
{
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(words(c.amount, English).toStdString(), c.english);
    EXPECT_EQ(words(c.amount, French).toStdString(), c.french);
}

} // namespace

// The worked examples of the ledger, verbatim: leading and double blanks are part of the text.
TEST(AmountInWords, WorkedExamplesInBothLanguages)
{
    // The leading blank is absent from an amount below one dollar and from one of a million or
    // more, and present in every other expected text; double blanks follow the hundreds and
    // thousands words.
    const Case cases[] = {
        {"0.45", "45 Cents", "45 Cents"},
        {"21.00", " Twenty One Dollars", " Vingt et Un Dollars"},
        {"71.00", " Seventy One Dollars", " Soixante- Onze Dollars"},
        {"80.00", " Eighty  Dollars", " Quatre-vingt  Dollars"},
        {"105.00", " One Hundred  Five Dollars", " Cent  Cinq Dollars"},
        {"115.00", " One Hundred  and Fifteen Dollars", " Cent  Quinze Dollars"},
        {"1234.56", " One Thousand  Two Hundred  and Thirty Four Dollars and  56 Cents",
         " Mille  Deux Cents  Trente Quatre Dollars et  56 Cents"},
        {"100000.00", " One Hundred  Thousand   Dollars", " Cent  Mille   Dollars"},
        {"1000001.01", "One Million  One Dollars and  1 Cents", "Un Millions  Un Dollars et  1 Cents"},
        {"9999999.99",
         "Nine Million  Nine Hundred  Ninety Nine Thousand  Nine Hundred  and Ninety Nine Dollars and  99 Cents",
         "Neuf Millions  Neuf Cents  Quatre-vingt- Dix-neuf Mille  Neuf Cents  Quatre-vingt- Dix-neuf Dollars et  "
         "99 Cents"},
        {"200000.00", " Two Hundred  Thousand   Dollars", " Deux Cents  Mille   Dollars"},
        {"1001000.00", "One Million  One Thousand   Dollars", "Un Millions  Mille   Dollars"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(AmountInWords, TableOfCases)
{
    // 12.349 gives 34 cents, so a third decimal never raises the cents.
    const Case cases[] = {
        {"0.07", "7 Cents", "7 Cents"},
        {"12.349", " Twelve Dollars and  34 Cents", " Douze Dollars et  34 Cents"},
        {"1.00", " One Dollars", " Un Dollars"},
        {"81.00", " Eighty One Dollars", " Quatre-vingt Un Dollars"},
        {"91.00", " Ninety One Dollars", " Quatre-vingt- Onze Dollars"},
        {"100.00", " One Hundred   Dollars", " Cent   Dollars"},
        {"101.00", " One Hundred  One Dollars", " Cent  Un Dollars"},
        {"1000.00", " One Thousand   Dollars", " Mille   Dollars"},
        {"1001.00", " One Thousand  One Dollars", " Mille  Un Dollars"},
        {"21000.00", " Twenty One Thousand   Dollars", " Vingt Un Mille   Dollars"},
        {"71000.00", " Seventy One Thousand   Dollars", " Soixante- Onze Mille   Dollars"},
        // A thousands digit of 1 after a hundreds-of-thousands word is named, so that the text
        // cannot be read as a round hundred thousand.
        {"101000.00", " One Hundred  One Thousand   Dollars", " Cent  Un Mille   Dollars"},
        {"1000000.00", "One Million   Dollars", "Un Millions   Dollars"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(AmountInWords, ZeroAndNegativeAmountsByTheCallersRule)
{
    // Under ZeroAmount::Empty, a zero amount and one below a cent give an empty text; a negative
    // amount gives the non-negotiable words even under Empty.
    EXPECT_EQ(words("0", English), "");
    EXPECT_EQ(words("0", French), "");
    EXPECT_EQ(words("0.004", English), ""); // below a cent is no cent
    EXPECT_EQ(words("0", English, ZeroAmount::NonNegotiable), "Non Negociable");
    EXPECT_EQ(words("0", French, ZeroAmount::NonNegotiable), "Non Négociable");
    EXPECT_EQ(words("-5.00", English), "Non Negociable");
    EXPECT_EQ(words("-5.00", French, ZeroAmount::NonNegotiable), "Non Négociable");
}

TEST(AmountInWords, CurrencyWordsAndLanguagesComeFromTheCaller)
{
    // Currency words are used as given, lower case included, and language 0 writes English.
    const auto result = AmountInWords(db::Money::fromText("2.50"), 0, {"Euros", "centimes"}, ZeroAmount::Empty);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, " Two Euros and  50 centimes");
    EXPECT_FALSE(AmountInWords(db::Money::fromText("2.50"), 1033, dollars, ZeroAmount::Empty).has_value());
}

TEST(AmountInWords, TenMillionAndMoreAreRefusedInTheUsersLanguage)
{
    // Ten million and more give an empty text and a refusal whose bound is grouped as each
    // language writes it: commas in English, blanks in French.
    for (const char* amount : {"10000000.00", "123456789.12"}) {
        const auto english = AmountInWords(db::Money::fromText(amount), English, dollars, ZeroAmount::Empty);
        const auto french = AmountInWords(db::Money::fromText(amount), French, dollars, ZeroAmount::Empty);
        // Dereferenced without a check: in both languages a refusal still comes as a result, never
        // as nothing.
        EXPECT_FALSE(english->written());
        EXPECT_TRUE(english->text.isEmpty());
        EXPECT_TRUE(english->refusal.contains("10,000,000")) << english->refusal.toStdString();
        EXPECT_TRUE(french->refusal.contains("10 000 000")) << french->refusal.toStdString();
    }
    // An amount below ten million by less than a cent is still written.
    EXPECT_TRUE(AmountInWords(db::Money::fromText("9999999.9999"), English, dollars, ZeroAmount::Empty)->written());
}
