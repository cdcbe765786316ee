// What the chart of accounts may save and delete, from tables of cases.
#include "ChartRules.h"

#include "l10n/Language.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

TEST(ChartRules, SavingNeedsANumberFrom1To999999999AndADescription)
{
    struct Case {
        const char* account;
        const char* description;
        bool refused;
        bool focusAccount;
        std::optional<ChartMessage> message;
    };
    // Each row gives a typed number, a description and the expected outcome, and {} means no
    // message. Among the rows, 999999999 is saved and 1000000000 is refused with a message. "-5"
    // and "12a" fail the digit test, blank descriptions are refused with the focus on the
    // description, and the last row refuses the number silently although the description is
    // missing too.
    const Case cases[] = {
        {"1000", "Cash", false, false, {}},
        {" 1000 ", "Cash", false, false, {}},
        {"999999999", "Cash", false, false, {}},
        {"0123", "Cash", true, true, {}},       // a leading zero: back to the number, no message
        {"0", "Cash", true, true, {}},
        {"", "Cash", true, true, {}},           // no number: back to the number, no message
        {"   ", "Cash", true, true, {}},
        {"1000000000", "Cash", true, true, ChartMessage::AccountOutOfRange},
        {"-5", "Cash", true, true, ChartMessage::AccountOutOfRange},
        {"12a", "Cash", true, true, ChartMessage::AccountOutOfRange},
        {"1000", "", true, false, ChartMessage::DescriptionMissing},
        {"1000", "  ", true, false, ChartMessage::DescriptionMissing},
        {"0123", "", true, true, {}},           // the number is judged first
    };
    for (const Case& c : cases) {
        const auto refusal = saveRefusal(c.account, c.description);
        // ASSERT stops the test at a wrong refused flag, because the focus and message checks
        // below only mean something when there is a refusal.
        ASSERT_EQ(refusal.has_value(), c.refused) << '"' << c.account << "\" \"" << c.description << '"';
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->focusAccount, c.focusAccount) << c.account;
        EXPECT_EQ(refusal->message, c.message) << c.account;
    }
}

TEST(ChartRules, DeletionIsRefusedForTheFirstUseOfTheAccount)
{
    // One cent is the smallest amount other than zero, so it shows that any opening counts, and
    // its negation stands for a credit opening.
    const db::Money cent = db::Money::fromText("0.01");
    struct Case {
        const char* what;
        AccountUse use;
        std::optional<ChartMessage> refusal;
    };
    // Rows with two uses check the order: posted lines before the opening balance, the journal
    // before the control record, and the control record before retained earnings.
    const Case cases[] = {
        {"unused", {}, {}},
        {"posted lines, zero opening", {.postedLines = true}, ChartMessage::HasPostedLines},
        {"posted lines before opening", {.postedLines = true, .openingBalance = cent}, ChartMessage::HasPostedLines},
        {"opening of a cent", {.openingBalance = cent}, ChartMessage::HasOpeningBalance},
        {"credit opening", {.openingBalance = -cent}, ChartMessage::HasOpeningBalance},
        {"unposted journal line", {.unpostedJournalLines = true}, ChartMessage::InUnpostedJournal},
        {"control record", {.controlAccount = true}, ChartMessage::InControlRecord},
        {"retained earnings", {.retainedEarnings = true}, ChartMessage::RetainedEarnings},
        {"journal before control", {.unpostedJournalLines = true, .controlAccount = true}, ChartMessage::InUnpostedJournal},
        {"control before retained", {.controlAccount = true, .retainedEarnings = true}, ChartMessage::InControlRecord},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deletionRefusal(c.use), c.refusal) << c.what;
}

TEST(ChartRules, TypeListStartsWithTheFormsLanguage)
{
    // The two lists are not mirror images: the English list carries "Dépenses" in its French half,
    // while the French list begins with "Dépense".
    const QStringList english = accountTypeWords(l10n::English);
    const QStringList french = accountTypeWords(l10n::French);
    EXPECT_EQ(english, (QStringList{"Asset", "Liability", "Capital", "Expense", "Revenue", "Actif", "Passif", "Capital",
                                    "Dépenses", "Revenu"}));
    EXPECT_EQ(french, (QStringList{"Actif", "Passif", "Capital", "Dépense", "Revenu", "Asset", "Liability", "Capital",
                                   "Expense", "Revenue"}));
}

} // namespace
} // namespace tamdesk::gl
