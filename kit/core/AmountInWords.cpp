/*
 * Writes whole dollars in words from their digits, millions down to units, through per-language
 * tables of fixed pieces. AmountInWords picks the language, and answers negative, zero, cents-only
 * and too-large amounts before any words are built. The cents are always given as digits after the
 * joining word, followed by the caller's currency words.
 */
#include "kit/core/AmountInWords.h"

#include <array>

namespace tamdesk::kit {

namespace {

constexpr int English = 10;
constexpr int French = 21062;
// Dollars from this value up are refused, so the millions digit is always a single digit from 1 to
// 9.
constexpr std::int64_t Limit = 10'000'000;

using Words = std::array<const char*, 10>;

struct Language {
    Words units;
    Words teens; // by the units digit of 10 to 19
    Words tens;
    const char* million;
    const char* hundreds;   // hundreds digit above 1
    const char* oneHundred; // hundreds digit 1 (French writes no number word before it)
    const char* thousand;
    const char* joining;
    const char* nonNegotiable;
    const char* tooLarge;
};

const Language english{
    {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"},
    {"Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen",
     "Nineteen"},
    {"", "Ten", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"},
    " Million ", " Hundred ", " Hundred ", " Thousand ", " and ", "Non Negociable",
    "The amount %1 cannot be written in words: a cheque must be below 10,000,000.",
};

const Language french{
    {"", "Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit", "Neuf"},
    {"Dix", "Onze", "Douze", "Treize", "Quatorze", "Quinze", "Seize", "Dix-sept", "Dix-huit", "Dix-neuf"},
    {"", "Dix", "Vingt", "Trente", "Quarante", "Cinquante", "Soixante", "Soixante-", "Quatre-vingt",
     "Quatre-vingt-"},
    " Millions ", " Cents ", " Cent ", " Mille ", " et ", "Non Négociable",
    "Le montant %1 ne peut pas être écrit en lettres : un chèque doit être inférieur à 10 000 000.",
};

// The digit must be 0 to 9. Index 0 of units and tens is empty, so a zero digit adds only the
// blanks around it.
QString word(const Words& words, std::int64_t digit)
{
    return QString::fromUtf8(words[std::size_t(digit)]);
}

// A hundreds digit: English names it ("One Hundred"); French writes "Cent" alone for 1.
QString hundreds(const Language& l, bool isFrench, std::int64_t digit)
{
    if (isFrench && digit == 1)
        return QString::fromUtf8(l.oneHundred);
    return " " + word(l.units, digit) + QString::fromUtf8(l.hundreds);
}

QString englishWords(std::int64_t dollars)
{
    const Language& l = english;
    // These are the digits of the dollars by place: millions, hundred thousands, ten thousands,
    // thousands, hundreds, tens and units.
    const auto M = dollars / 1'000'000, HT = dollars / 100'000 % 10, TT = dollars / 10'000 % 10;
    const auto TH = dollars / 1'000 % 10, H = dollars / 100 % 10, T = dollars / 10 % 10, U = dollars % 10;
    QString text;
    if (M > 0)
        text = word(l.units, M) + l.million;
    if (HT > 0)
        text += hundreds(l, false, HT);
    // The thousand word follows the hundreds of thousands only when both lower thousand digits are
    // zero; otherwise a branch below adds it. For example, 200,000 gives " Two Hundred  Thousand
    // ".
    if (HT > 0 && TT == 0 && TH == 0)
        text += l.thousand;
    if (TT == 1)
        text += " " + word(l.teens, TH) + l.thousand;
    else if (TT >= 2)
        text += " " + word(l.tens, TT) + " " + word(l.units, TH) + l.thousand;
    else if (TH > 0)
        text += " " + word(l.units, TH) + l.thousand;
    if (H > 0)
        text += hundreds(l, false, H);
    // Numbers below 100 start with a plain blank instead of "and". Example 1,234,567: "One Million
    // Two Hundred  Thirty Four Thousand  Five Hundred  and Sixty Seven".
    const QString joining = text.isEmpty() ? QStringLiteral(" ") : QString::fromUtf8(l.joining);
    if (T == 1)
        text += joining + word(l.teens, U);
    else if (T >= 2)
        text += joining + word(l.tens, T) + " " + word(l.units, U);
    else
        text += " " + word(l.units, U);
    return text;
}

// Seventy and ninety are written as sixty and eighty followed by ten to nineteen.
bool takesTeens(std::int64_t tensDigit)
{
    return tensDigit == 7 || tensDigit == 9;
}

QString frenchWords(std::int64_t dollars)
{
    const Language& l = french;
    const auto M = dollars / 1'000'000, HT = dollars / 100'000 % 10, TT = dollars / 10'000 % 10;
    const auto TH = dollars / 1'000 % 10, H = dollars / 100 % 10, T = dollars / 10 % 10, U = dollars % 10;
    QString text;
    if (M > 0)
        text = word(l.units, M) + l.million;
    if (HT > 0)
        text += hundreds(l, true, HT);
    if (HT > 0 && TT == 0 && TH == 0)
        text += l.thousand;
    if (TT == 1)
        text += " " + word(l.teens, TH) + l.thousand;
    else if (TT >= 2)
        text += " " + word(l.tens, TT) + " " + word(takesTeens(TT) ? l.teens : l.units, TH) + l.thousand;
    else if (TH == 1 && HT == 0)
        text += l.thousand; // "Mille" alone for 1,000 to 1,999 (after the millions too)
    else if (TH >= 1)
        text += " " + word(l.units, TH) + l.thousand; // after "Cent": 101,000 is "Cent  Un Mille"
    if (H > 0)
        text += hundreds(l, true, H);
    if (T == 0)
        text += " " + word(l.units, U);
    else if (T == 1)
        text += " " + word(l.teens, U);
    else {
        text += " " + word(l.tens, T);
        // Only twenty-one to sixty-one take "et": 21 gives " Vingt et Un", while 81 gives "
        // Quatre-vingt Un".
        if (T <= 6 && U == 1)
            text += QString::fromUtf8(l.joining) + word(l.units, U);
        else
            text += " " + word(takesTeens(T) ? l.teens : l.units, U);
    }
    return text;
}

QString amountAsText(db::Money amount)
{
    // The amount is rounded half to even at cents, and the last two characters of its printed text
    // are dropped.
    const std::string text = amount.roundedToCents(db::Rounding::HalfEven).toString();
    return QString::fromStdString(text.substr(0, text.size() - 2));
}

} // namespace

std::optional<AmountWords> AmountInWords(db::Money amount, int languageId, const CurrencyWords& words,
                                         ZeroAmount zero)
{
    // Language 0 is taken as English.
    const bool isFrench = languageId == French;
    if (!isFrench && languageId != English && languageId != 0)
        return std::nullopt;
    const Language& l = isFrench ? french : english;

    // A negative amount, or zero when asked, gives the non-negotiable text alone, without currency
    // words, before the size check.
    if (amount < db::Money() || (zero == ZeroAmount::NonNegotiable && amount == db::Money()))
        return AmountWords{QString::fromUtf8(l.nonNegotiable), {}};
    // Both parts are cut from the exact amount: 12.345 is 12 and 34 cents.
    const std::int64_t dollars = amount.raw() / db::Money::scale;
    const std::int64_t cents = amount.raw() % db::Money::scale / 100;
    if (dollars >= Limit)
        return AmountWords{{}, QString::fromUtf8(l.tooLarge).arg(amountAsText(amount))};
    // Zero with ZeroAmount::Empty, or an amount below one cent, gives empty text that counts as
    // written.
    if (dollars == 0 && cents == 0)
        return AmountWords{};
    // Cents alone are given as digits: 0.34 with "Cents" gives "34 Cents".
    if (dollars == 0)
        return AmountWords{QString::number(cents) + " " + words.cents, {}};

    // Example 12.34 in English with "Dollars" and "Cents" gives " Twelve Dollars and  34 Cents".
    QString text = (isFrench ? frenchWords(dollars) : englishWords(dollars)) + " " + words.units;
    if (cents > 0)
        text += QString::fromUtf8(l.joining) + " " + QString::number(cents) + " " + words.cents;
    return AmountWords{text, {}};
}

} // namespace tamdesk::kit
