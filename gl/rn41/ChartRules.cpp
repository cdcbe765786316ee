/*
 * Holds the chart's save and delete rules with no widgets or database, so each result depends only
 * on its arguments. saveRefusal trims the typed number and refuses an empty one, or one that
 * begins with a zero, before it tests digits and range, and only then the description.
 * deletionRefusal reads the fields of an AccountUse in a fixed order and returns the first use it
 * finds. accountTypeWords puts the form language's five words ahead of the other language's.
 */
#include "ChartRules.h"

#include "l10n/Language.h"

#include <algorithm>
#include <cctype>

namespace tamdesk::gl {

namespace {
// The largest number that nine digits can hold, which is why accountInRange allows no more than
// nine characters.
constexpr std::int64_t HighestAccount = 999'999'999;

bool blank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The length test comes before the conversion, so the sum never passes 999,999,999 and cannot
// overflow. For example, "1000000000" has ten characters and is refused before any digit is read.
bool accountInRange(std::string_view digits)
{
    if (digits.empty() || digits.size() > 9)
        return false;
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    std::int64_t number = 0;
    for (const char c : digits)
        number = number * 10 + (c - '0');
    return number >= 1 && number <= HighestAccount;
}
} // namespace

QStringList accountTypeWords(int languageId)
{
    const QStringList english{"Asset", "Liability", "Capital", "Expense", "Revenue"};
    if (languageId == l10n::French)
        return QStringList{"Actif", "Passif", "Capital", "Dépense", "Revenu"} + english;
    // The English list has always offered the French plural for expenses.
    return english + QStringList{"Actif", "Passif", "Capital", "Dépenses", "Revenu"};
}

std::optional<SaveRefusal> saveRefusal(std::string_view typedAccount, std::string_view description)
{
    const std::string_view account = trimmed(typedAccount);
    // This runs before the range test, so "0" and "0123" are refused with no message even though
    // "0" is also out of range. An all-blank number trims to empty.
    if (account.empty() || account.front() == '0')
        return SaveRefusal{true, std::nullopt};
    if (!accountInRange(account))
        return SaveRefusal{true, ChartMessage::AccountOutOfRange};
    if (blank(description))
        return SaveRefusal{false, ChartMessage::DescriptionMissing};
    return std::nullopt;
}

std::optional<ChartMessage> deletionRefusal(const AccountUse& use)
{
    if (use.postedLines)
        return ChartMessage::HasPostedLines;
    // Any amount other than zero counts: a one-cent debit or a one-cent credit refuses the
    // deletion.
    if (use.openingBalance != db::Money())
        return ChartMessage::HasOpeningBalance;
    // Posting drops a journal line whose account is gone, and the year end needs its closing
    // account: an account still named there stays.
    if (use.unpostedJournalLines)
        return ChartMessage::InUnpostedJournal;
    if (use.controlAccount)
        return ChartMessage::InControlRecord;
    if (use.retainedEarnings)
        return ChartMessage::RetainedEarnings;
    return std::nullopt;
}

} // namespace tamdesk::gl
