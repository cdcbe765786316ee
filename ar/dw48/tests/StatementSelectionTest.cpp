// The statements' selection read from what was typed: the rate and minimum balance as exact
// amounts, a minimum of 0 or less meaning none, the print date as typed, today in place of a date
// that is no date unless later rows print too, and a refusal for each text that cannot say what it must.
#include "StatementSelection.h"

#include "l10n/LanguageManager.h"

#include <gtest/gtest.h>

namespace tamdesk::ar::test {
namespace {

// A fixed today gives a known replacement date text, "15/04/2026".
const QDate Today(2026, 4, 15);

// Only the rate, minimum, date and later-rows flag are set; the client range and territory stay
// empty, in the order the form builds the selection.
TypedStatementSelection typed(const char* rate, const char* minimum, const char* date, bool includeSubsequent = false)
{
    return {{}, {}, {}, minimum, date, rate, includeSubsequent};
}

TEST(StatementSelectionReading, ValuesAsTyped)
{
    // A missing minimum means no minimum: empty, "0" and "-5" all read as none. The empty mask "
    // /  /    " and "31/02/2026", which is no day, both become today when later rows do not print.
    struct Case {
        TypedStatementSelection typed;
        const char* rate;
        std::optional<const char*> minimum;
        QDate date;
        QString dateText;
        bool replaced;
    } cases[] = {
        {typed("12", "100", "31/03/2026"), "12", "100", QDate(2026, 3, 31), "31/03/2026", false},
        {typed("12.5", "", "31/03/2026"), "12.5", std::nullopt, QDate(2026, 3, 31), "31/03/2026", false},
        {typed("0", "0", "31/03/2026"), "0", std::nullopt, QDate(2026, 3, 31), "31/03/2026", false},
        {typed("0", "-5", "31/03/2026"), "0", std::nullopt, QDate(2026, 3, 31), "31/03/2026", false},
        {typed("0", "", "  /  /    "), "0", std::nullopt, Today, "15/04/2026", true},
        {typed("0", "", "31/02/2026"), "0", std::nullopt, Today, "15/04/2026", true},
    };
    for (const Case& c : cases) {
        const SelectionReading reading = readStatementSelection(c.typed, Today);
        // The three texts name the case in failure output.
        const std::string name = (c.typed.interestRate + " " + c.typed.minimumBalance + " " + c.typed.printDate).toStdString();
        ASSERT_TRUE(reading.refusal.isEmpty()) << name << ": " << reading.refusal.toStdString();
        EXPECT_EQ(reading.selection.yearlyRate, db::Money::fromText(c.rate)) << name;
        EXPECT_EQ(reading.selection.minimumBalance.has_value(), c.minimum.has_value()) << name;
        // The values are compared only when both are present; a difference in presence is already
        // reported on the line above.
        if (c.minimum && reading.selection.minimumBalance) {
            EXPECT_EQ(*reading.selection.minimumBalance, db::Money::fromText(*c.minimum)) << name;
        }
        EXPECT_EQ(reading.selection.printDate, c.date) << name;
        EXPECT_EQ(reading.selection.printDateText, c.dateText) << name;
        EXPECT_EQ(reading.printDateReplaced, c.replaced) << name;
    }
}

TEST(StatementSelectionReading, ATextThatCannotSayWhatItMustIsRefusedInTheUsersLanguage)
{
    // With later rows included, a date that is no date is refused rather than replaced by today,
    // unlike the same texts in ValuesAsTyped; "1O0" holds a letter O, so it is no amount.
    struct Case {
        TypedStatementSelection typed;
        SelectionField field;
        const char* english;
        const char* french;
    } cases[] = {
        {typed("twelve", "", "31/03/2026"), SelectionField::InterestRate, "'twelve' is not a valid amount.",
         "« twelve » n'est pas un montant valide."},
        {typed("", "", "31/03/2026"), SelectionField::InterestRate, "Type the annual interest rate (0 for none).",
         "Tapez le taux d'intérêt annuel (0 pour aucun)."},
        {typed("12", "1O0", "31/03/2026"), SelectionField::MinimumBalance, "'1O0' is not a valid amount.",
         "« 1O0 » n'est pas un montant valide."},
        {typed("12", "", "31/02/2026", true), SelectionField::PrintDate, "'31/02/2026' is not a valid date.",
         "« 31/02/2026 » n'est pas une date valide."},
        {typed("12", "", "  /  /    ", true), SelectionField::PrintDate, "Type the print date.",
         "Tapez la date d'impression."},
    };
    for (const Case& c : cases) {
        // Each case is read once per language, since the refusal is worded in the current
        // language.
        for (const auto language : {l10n::English, l10n::French}) {
            l10n::LanguageManager::instance().setCurrent(language);
            const SelectionReading reading = readStatementSelection(c.typed, Today);
            EXPECT_EQ(reading.field, c.field) << c.english;
            EXPECT_EQ(reading.refusal, QString::fromUtf8(language == l10n::French ? c.french : c.english));
        }
    }
    // English is restored so later tests read English messages.
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

} // namespace
} // namespace tamdesk::ar::test
